#include "gui/containers/setup_page_container.h"

#include "gui/containers/horizontal_list.h"
#include "gui/containers/vertical_list.h"
#include "platform/base/scope.h"

namespace ovani {
namespace {

constexpr std::pair<GuiEventCode, EngineAction> kPageKeys[] = {
    {GuiEventCode::MoveUp, EngineAction::Up},     {GuiEventCode::MoveDown, EngineAction::Down},
    {GuiEventCode::PageUp, EngineAction::PageUp}, {GuiEventCode::PageDown, EngineAction::PageDown},
    {GuiEventCode::Home, EngineAction::Home},     {GuiEventCode::End, EngineAction::End},
};

// The list of the page in front: a page that is shown is brought before the others, and the hidden ones are passed
// over. The rows of a list are not looked into.
CVerticalListContainer* ListInFront(const CView& view) {
    for (const CView* child = view.GetLastChild(); child; child = child->GetPrevSibling()) {
        if (!child->GetVisible()) continue;
        if (auto* list = OwnerAs<CVerticalListContainer>(child)) return list;
        if (auto* list = ListInFront(*child)) return list;
    }
    return nullptr;
}

}  // namespace

COvaniSetupPageContainer::COvaniSetupPageContainer(CView* parent) : CPageContainer(parent) { SetClassId(kClassId); }

void COvaniSetupPageContainer::OnEvent(GuiEventCode code) {
    if (code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveRight) {
        StepTabBar(code == GuiEventCode::MoveLeft ? EngineAction::Left : EngineAction::Right);
    } else if (code == GuiEventCode::Tab) {
        GetView()->PostEventUp(code);
    } else if (code == GuiEventCode::FocusGained) {
        AdoptFocusedChild();
        GetView()->UpdateHighlight();
        ReportFocusedItem();
    } else {
        for (const auto& [event, action] : kPageKeys) {
            if (event == code) return ScrollPageInFront(action);
        }
    }
}

// Such a page leaves the focus on its tab, from which these keys come.
void COvaniSetupPageContainer::ScrollPageInFront(EngineAction action) {
    if (CVerticalListContainer* list = ListInFront(*GetView())) list->ScrollWithoutFocus(action);
}

void COvaniSetupPageContainer::StepTabBar(EngineAction action) {
    // A tab bar that stops at its ends hands the key back.
    if (steppingTabBar_) return;
    const ScopedValue stepping(steppingTabBar_, true);
    for (CView* child : GetView()->Children()) {
        if (!OwnerAs<CHorizontalListContainer>(child)) continue;
        child->Action(action);
        return;
    }
}

void COvaniSetupPageContainer::ReportFocusedItem() {
    if (!OwnerAs<CPageContainer>(GetCurrentChild())) return;
    CGuiObject* owner = GetView()->GetInnermostLinkedView()->GetOwner();
    if (const CControl* control = owner ? owner->AsControl() : nullptr) {
        NotifyAlways({.event = ControlEvent::FocusedItemChanged, .focusedItem = control->GetItem()});
    }
}

}  // namespace ovani
