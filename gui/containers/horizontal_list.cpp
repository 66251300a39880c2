/*
 * Moves the focus along a scrolling row, for key actions and for the children's arrow events
 * alike. Both go through Step, which finds a target, scrolls to it, focuses it and, if the
 * attribute asks for it, sends it Enter. A second attribute decides whether the row stops at its
 * ends or wraps around.
 */
#include "gui/containers/horizontal_list.h"

#include "gui/core/focus_chain.h"

namespace ovani {

CHorizontalListContainer::CHorizontalListContainer(CView* parent) : CListContainer(parent, ScrollAxis::Horizontal) {
    SetClassId(kClassId);
    inner_->SetAutoSize(true);
    // With auto width on, the base class does not force the inner view to the width of the window,
    // so the row can be longer than that.
    inner_->SetAutoWidth(true);
}

void CHorizontalListContainer::ApplyAttributes(Attributes attributes) {
    CListContainer::ApplyAttributes(attributes);
    attributes.Read(Attribute::ActivateFocusedChild, activateOnFocus_);
    attributes.Read(Attribute::StopAtEnds, stopAtEnds_);
}

bool CHorizontalListContainer::OnAction(EngineAction action) {
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Up:
            return Step(Direction::Backward);
        case EngineAction::Right:
        case EngineAction::Down:
            return Step(Direction::Forward);
        case EngineAction::Home:
            Reveal(inner_->GetFirstChild(), Motion::Animated);
            GetFocusChain().FocusFirst();
            return true;
        case EngineAction::End: {
            // Navigate only names the view here; the focus moves after the reveal.
            CView* last = GetFocusChain().Navigate(FocusTarget::LastEnabled);
            Reveal(last, Motion::Animated);
            MoveFocusTo(last);
            return true;
        }
        default:
            return false;
    }
}

CView* CHorizontalListContainer::FindTarget(Direction direction) const {
    // Without a current child the row is entered from one end: Forward takes the first focusable
    // child, Backward the last, whether or not the row wraps.
    if (GetCurrentChild()) return stopAtEnds_ ? FindNeighbor(direction) : FindNeighborWrapping(direction);
    return direction == Direction::Forward ? CView::NextFocusable(inner_->GetFirstChild())
                                           : CView::PrevFocusable(inner_->GetLastChild());
}

bool CHorizontalListContainer::Step(Direction direction) {
    // Held weakly, because moving the focus can run code that removes the view. It is tested again
    // before Enter is sent.
    const WeakView target = FindTarget(direction);
    if (!target) {
        // Only the backward end posts the key up, and as MoveLeft even when the action was Up.
        if (stopAtEnds_ && direction == Direction::Backward) GetView()->PostEventUp(GuiEventCode::MoveLeft);
        return false;
    }
    Reveal(target, Motion::Animated);
    MoveFocusTo(target);
    if (target && activateOnFocus_) target->Action(EngineAction::Enter);
    return true;
}

void CHorizontalListContainer::OnEvent(GuiEventCode code) {
    // Up and down step as actions, but as events they go to the container above.
    if (code == GuiEventCode::MoveLeft || code == GuiEventCode::MoveRight) {
        Step(code == GuiEventCode::MoveLeft ? Direction::Backward : Direction::Forward);
    } else if (code == GuiEventCode::FocusGained) {
        AdoptFocusedChild();
        GetView()->UpdateHighlight();
    } else {
        GetView()->PostEventUp(code);
    }
}

}  // namespace ovani
