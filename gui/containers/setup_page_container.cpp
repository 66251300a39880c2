#include "gui/containers/setup_page_container.h"

#include "gui/containers/horizontal_list.h"
#include "platform/base/scope.h"

namespace ovani {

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
    }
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
