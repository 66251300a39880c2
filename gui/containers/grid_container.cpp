/*
 * Scrolls a single line of tiles, upright or sideways, and lets a drag change their order. The
 * style sets the direction, and the key handling and sizing then ask the layout for it. Lengths go
 * from the layout to the inner view through FitToLine, which runs after a layout and after a
 * change of size. A release drops the tile, reorders the focus chain to match and reports the ids,
 * in that order.
 */
#include "gui/containers/grid_container.h"

#include "gui/containers/scroll_view.h"
#include "gui/core/focus_chain.h"
#include "gui/core/scale.h"
#include "gui/core/updatable.h"
#include "gui/layout/reorder_layout.h"

namespace ovani {

CGridContainer::CGridContainer(CView* parent)
    : CScrollingContainer(parent, AxisMode::Both), layout_(inner_->SetLayout<CLineLayout>()) {
    // A layout can change the length of the line, so the inner view is fitted again after it.
    inner_->AddListener(MakeUpdatable([this] { FitToLine(); }), ViewChange::LaidOut);
}

void CGridContainer::ApplyAttributes(Attributes attributes) {
    CScrollingContainer::ApplyAttributes(attributes);
    const LayoutParameters& parameters = GetStyle().layout;
    // Every value other than 1 means vertical.
    const bool vertical = parameters.horizontal != 1;
    const auto scale = vertical ? ScaleY : ScaleX;
    axis_ = vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
    layout_->SetLine(vertical, scale(parameters.listStart), scale(parameters.listGap));
    inner_->Relayout();
    FitToLine();
}

void CGridContainer::SetValue(GuiValue value) {
    CScrollingContainer::SetValue(std::move(value));
    // The argument has been moved from by now, so the order is read back from the stored value. A
    // value without an order leaves the layout's ids alone.
    if (const auto* ids = GetValue().Order()) layout_->SetIds(*ids);
}

void CGridContainer::ResetScroll() {
    Settle();
    inner_->Relayout();
    inner_->SetPosition(0, 0);
}

void CGridContainer::OnWidthChanged() { FitToLine(); }
void CGridContainer::OnHeightChanged() { FitToLine(); }

void CGridContainer::FitToLine() {
    const bool vertical = layout_->IsVertical();
    const int extra = GetStyle().layout.crossSize;
    // The extra size applies only across the line. A vertical line in a view 200 wide, with
    // padding 10 and extra 5, gets 200 - 20 + 5 = 185, while its height loses just the padding.
    const int width = GetView()->GetWidth() - 2 * GetPadX() + (vertical ? extra : 0);
    const int height = GetView()->GetHeight() - 2 * GetPadY() + (vertical ? 0 : extra);
    GetContentView()->SetSize(width, height);
    scrollView_->GetView()->SetSize(width, height);
    // Along the line the inner view is as long as the tiles need, and across it fills the window.
    // What sticks out is what can be scrolled.
    inner_->SetSize(vertical ? width : layout_->GetExtent(), vertical ? layout_->GetExtent() : height);
}

void CGridContainer::OnRelease(const PointerEvent&) {
    // With no tiles nothing is dropped, and no Activate is sent.
    if (layout_->Children().empty()) return;
    Reveal(layout_->Drop(*inner_), Motion::Animated);
    // Read after Drop, so that the chain gets the new order.
    std::vector<CView*> tiles = layout_->Children();
    std::erase_if(tiles, [](const CView* tile) { return !tile->GetFocusable(); });
    GetFocusChain().Reorder(tiles);
    if (HasItem()) NotifyAlways({.event = ControlEvent::Activate, .value = layout_->GetIds()});
}

void CGridContainer::Step(Direction direction) {
    if (MoveFocusTo(FindNeighbor(direction)) || !passOnAtEnds_) return;
    // A horizontal line also sends MoveUp or MoveDown from here, not MoveLeft or MoveRight.
    GetView()->PostEventUp(direction == Direction::Backward ? GuiEventCode::MoveUp : GuiEventCode::MoveDown);
}

bool CGridContainer::OnAction(EngineAction action) {
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Up:
            // The key counts as used even if the focus stayed where it was.
            Step(Direction::Backward);
            return true;
        case EngineAction::Right:
        case EngineAction::Down:
            Step(Direction::Forward);
            return true;
        case EngineAction::Home:
            // Revealed separately, because the first child need not be the first that can take the
            // focus.
            Reveal(inner_->GetFirstChild(), Motion::Animated);
            return MoveFocusTo(GetFocusChain().Navigate(FocusTarget::FirstEnabled));
        case EngineAction::End:
            return MoveFocusTo(GetFocusChain().Navigate(FocusTarget::LastEnabled));
        default:
            return false;
    }
}

void CGridContainer::OnEvent(GuiEventCode code) {
    const bool vertical = layout_->IsVertical();
    const bool toEnd = code == GuiEventCode::Home || code == GuiEventCode::End;
    const bool byPage = code == GuiEventCode::PageUp || code == GuiEventCode::PageDown;

    // Only the arrows along the line step. The two across it fall through to the last branch and
    // go up.
    if (code == (vertical ? GuiEventCode::MoveUp : GuiEventCode::MoveLeft)) {
        Step(Direction::Backward);
    } else if (code == (vertical ? GuiEventCode::MoveDown : GuiEventCode::MoveRight)) {
        Step(Direction::Forward);
    } else if (vertical && toEnd) {
        OnAction(code == GuiEventCode::Home ? EngineAction::Home : EngineAction::End);
    } else if (code == GuiEventCode::FocusGained) {
        // Must come before AdoptFocusedChild, which replaces the last focused view with this
        // container's own.
        Reveal(LastFocusedView(), Motion::Animated);
        AdoptFocusedChild();
        GetView()->UpdateHighlight();
    } else if (code != GuiEventCode::FocusLost && !(vertical && byPage)) {
        GetView()->PostEventUp(code);
    }
}

}  // namespace ovani
