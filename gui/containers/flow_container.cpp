/*
 * Lights up a group of controls while the focus or the pointer is in it, and either cycles the
 * focus among them or posts the key up, as the flow mode says. The focus events set childFocused_,
 * which the highlight reads to choose its colour and to decide whether it may go out. The
 * highlight takes its size from the content view, after the base class has settled that.
 */
#include "gui/containers/flow_container.h"

#include <algorithm>

namespace ovani {
namespace {

constexpr int kHighlightInset = 3;  // at the top and at the bottom

}  // namespace

CFlowContainer::CFlowContainer(CView* parent)
    : CGroupContainer(parent), highlight_(CView::Create(GetContentView())), layout_(inner_->SetLayout<CFlowLayout>()) {
    GetContentView()->SetClipChildren(false);
    // Keeps the highlight behind the inner view, so that it does not cover the controls.
    highlight_->SendToBack();
    highlight_->SetY(kHighlightInset);
}

void CFlowContainer::ApplyAttributes(Attributes attributes) {
    CGroupContainer::ApplyAttributes(attributes);
    attributes.Read(Attribute::FlowMode, mode_);
    layout_->SetMode(mode_);
    layout_->SetSpacing(GetStyle().layout.ScaledSpacing());
    // Must follow the mode and the spacing, since the fitted height comes from the layout that
    // uses them.
    LayOutAndFit();
}

void CFlowContainer::OnWidthChanged() {
    CGroupContainer::OnWidthChanged();
    inner_->SetWidth(GetContentView()->GetWidth());
    highlight_->SetWidth(GetContentView()->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
    CGroupContainer::OnHeightChanged();
    // A content height of 40 gives 40 - 6 = 34. Below 6 the result stays at 0 and does not turn
    // negative.
    highlight_->SetHeight(std::max(GetContentView()->GetHeight() - 2 * kHighlightInset, 0));
}

void CFlowContainer::OnEvent(GuiEventCode code) {
    switch (code) {
        case GuiEventCode::MoveLeft:
            // TopLeft posts left, right and Tab up. TopLeftCycling cycles on all three, and Tab
            // cycles in that mode only.
            return CycleOrPassOn(mode_ != FlowMode::TopLeft, Direction::Backward, code);
        case GuiEventCode::MoveRight:
            return CycleOrPassOn(mode_ != FlowMode::TopLeft, Direction::Forward, code);
        case GuiEventCode::Tab:
            return CycleOrPassOn(mode_ == FlowMode::TopLeftCycling, Direction::Forward, code);
        case GuiEventCode::FocusGained:
            // Set before ShowHighlight, which would otherwise pick the hover colour.
            childFocused_ = true;
            ShowHighlight();
            AdoptFocusedChild();
            NotifyAlways({.event = ControlEvent::FocusGained});
            return;
        case GuiEventCode::FocusLost:
            childFocused_ = false;
            HideHighlight();
            GetView()->PostEventUp(code);
            NotifyAlways({.event = ControlEvent::FocusLost});
            return;
        case GuiEventCode::HoverEntered:
            return ShowHighlight();
        case GuiEventCode::HoverLeft:
            // The pointer may leave while a child still has the focus, and then the highlight
            // stays.
            if (!childFocused_) HideHighlight();
            return;
        case GuiEventCode::ChildResized:
            RestoreSiblingOrder();
            return GetView()->PostEventUp(code);
        default:
            return GetView()->PostEventUp(code);
    }
}

void CFlowContainer::CycleOrPassOn(bool cycles, Direction direction, GuiEventCode code) {
    if (cycles) {
        // The result is not used: with no child to move to, the key still ends here.
        MoveFocusTo(FindNeighborWrapping(direction));
    } else {
        GetView()->PostEventUp(code);
    }
}

void CFlowContainer::ShowHighlight() {
    const ControlStyle& style = GetStyle();
    // A focus image takes the place of the colour, and goes on the container's own view.
    if (style.images.focused) return ShowImage(GetView(), style.images.focused);
    // A hover colour of 0 counts as none, and the focused colour then serves for hovering too.
    const bool onlyHovered = !childFocused_ && style.background.hover != 0;
    ShowBackground(highlight_, onlyHovered ? style.background.hover : style.background.focused);
}

void CFlowContainer::HideHighlight() {
    GetView()->SetShowImage(false);
    highlight_->SetBackgroundColor(kit2d::kTransparent);
}

}  // namespace ovani
