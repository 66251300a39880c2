#include "setupui/dialogs/modal.h"

#include "gui/controls/option_list.h"
#include "gui/core/application.h"
#include "gui/core/screen.h"
#include "platform/base/scope.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/navigation.h"
#include "setupui/advanced/tab_bar.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"

namespace ovani {
namespace {

WeakNode popup;

bool WaitForAnswer(ItemNode& page) {
    PopupSelection& selection = GetPopupSelection();
    const ScopedValue active(selection.dialogActive, true);
    const ScopedValue accepted(selection.made, false);
    // Whatever opens over the dialog and then goes back to the current page must not strand the waiting loop.
    const ScopedValue returnPage(CurrentPage, page);
    const ScopedValue returnItem(CurrentItem, nullptr);

    GetScreen().GetCursorView()->SetVisible(true);
    GetGuiApplication().ClearPrimaryDown();
    GetGuiApplication().RunModalLoop();
    return selection.made;
}

}  // namespace

ReturnPoint::ReturnPoint() : page_(ShownPage()), focus_(FocusedNode()) {}

void ReturnPoint::Return() const {
    if (!page_) return ShowCurrentPage();
    ShowPage(page_, focus_ ? focus_ : CurrentItem);
}

bool RunModalDialog(ItemNode& page, ItemNode* focus) {
    const ReturnPoint before;
    ShowPage(&page, focus);
    const bool accepted = WaitForAnswer(page);
    FreeItemTree(&page);
    before.Return();
    return accepted;
}

void AcceptDialog() {
    GetPopupSelection().made = true;
    GetGuiApplication().EndModalLoop();
}

void CancelDialog() { GetGuiApplication().EndModalLoop(); }

void ShowPopup(ItemNode& page, ItemNode* focus) {
    FreeItemTree(popup);
    popup = page;
    ShowPage(&page, focus);
}

void ClosePopup() {
    FreeItemTree(popup);
    ShowCurrentPage();
}

// The frame comes back on the tab that was shown, with the keys' focus in its page: on the tab title no row would be
// drawn focused, and the arrow keys would move nothing.
void ShowRefreshedPage() {
    RefreshMainPages();
    ShowCurrentPage();
    if (!IsAdvancedFrameShown()) return;
    FocusActiveTab();
    KeepFocusOnPage();
}

}  // namespace ovani
