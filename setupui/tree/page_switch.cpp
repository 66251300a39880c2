#include "setupui/tree/page_switch.h"

#include "gui/core/application.h"
#include "gui/core/focus_chain.h"
#include "gui/core/gui_root.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/core/screen.h"
#include "gui/core/widget_timer.h"
#include "gui/text/tooltip_box.h"
#include "platform/base/scope.h"
#include "setupui/session/features.h"
#include "setupui/tree/binding.h"

namespace ovani {

WeakNode CurrentPage;
WeakNode CurrentItem;

namespace {

constexpr int kRefreshTicks = 1000 / CWidgetTimerTable::kTickMilliseconds;

WeakNode shownPage;
CWidgetTimer refreshTimer;
bool switchingPage = false;
bool keyboardSteppedAside = false;

void LetGoOfInput() {
    CGuiApplication& application = GetGuiApplication();
    application.CancelPointerCapture();
    if (CView* hovered = GetPointerDispatcher().GetHoveredView()) hovered->PointerLeave({});
    application.ResetPointerHover();
    // An edit box commits when it loses the focus, and may run a dialog that fills the chain again.
    GetFocusChain().Unfocus(GetFocusChain().GetFocusedView());
    application.ClearFocusableViews();
}

bool LiesOver(const CView& upper, const CView& lower) {
    for (const CView* view = lower.GetNextSibling(); view; view = view->GetNextSibling()) {
        if (view == &upper) return true;
    }
    return false;
}

// What cannot be seen is hidden, so that it is not painted either.
void BringPageToFront(CView& view) {
    const bool opaque = kit2d::AlphaOf(view.GetBackgroundColor()) == kit2d::kOpaque;
    for (ItemNode* page : PageRoots()) {
        CView* other = page->View();
        if (!other || other == &view) continue;
        if (opaque || (view.GetVisible() && LiesOver(*other, view))) other->SetVisible(false);
    }
    view.SetVisible(true);
    view.BringToFront();
}

void PlaceKeyboard(const ItemNode& page) {
    const SetupFeatures& features = Features();
    const bool toggle = keyboardSteppedAside ? !page.hidesKeyboard : page.hidesKeyboard && features.isKeyboardOpen();
    if (toggle) {
        features.toggleKeyboard();
        keyboardSteppedAside = !keyboardSteppedAside;
    } else if (features.isKeyboardOpen()) {
        features.raiseKeyboard();
    }
}

void TickShownPage() {
    if (shownPage) shownPage->Item().OnTick();
}

void PresentPage(ItemNode& page, ItemNode* focus, bool isSwitch) {
    const ScopedValue switching(switchingPage, true);
    if (page.level == UpdateLevel::Rebuild) DetachPageWidgets(page);
    CreateTreeWidgets(page);
    shownPage = page;
    if (!page.View()) return;
    if (isSwitch || !page.View()->GetVisible()) BringPageToFront(*page.View());
    SyncNodeWidgets(page);
    if (focus && focus->IsWithin(page) && focus != FocusedNode()) FocusNode(*focus);
    GetFocusChain().EnsureFocus();
    GetScreen().SetActionFallbackView(page.View());
}

}  // namespace

ItemNode* ShownPage() { return shownPage; }

void ShowPage(ItemNode* page, ItemNode* focus) {
    const WeakNode target = page;
    const WeakNode targetFocus = focus;
    if (!target) return;
    GetGuiRoot().GetTooltip()->GetView()->SetVisible(false);

    const bool isSwitch = !IsShown(page) || !page->View();
    if (isSwitch) LetGoOfInput();
    if (!target) return;
    PresentPage(*page, targetFocus, isSwitch);

    if (!refreshTimer.IsRunning()) refreshTimer.StartCallbackTimer(kRefreshTicks, TickShownPage);
    PlaceKeyboard(*page);
    page->Item().OnShown();
}

void ShowCurrentPage() { ShowPage(CurrentPage, CurrentItem); }

void SwitchToPage(ItemNode& page, ItemNode* focus) {
    CurrentPage = page;
    CurrentItem = focus;
    ShowCurrentPage();
}

PagePlace CurrentPlace() { return {CurrentPage, CurrentItem}; }

bool ReturnToPlace(const PagePlace& place) {
    if (!place.page) return false;
    SwitchToPage(*place.page, place.item);
    return true;
}

bool IsSwitchingPage() { return switchingPage; }

void ResetPageSwitching() {
    refreshTimer.Stop();
    keyboardSteppedAside = false;
    shownPage = CurrentPage = CurrentItem = nullptr;
}

}  // namespace ovani
