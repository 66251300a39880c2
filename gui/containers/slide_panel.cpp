/*
 * Slides the whole view sideways by its own width. A pointer in the corner opens the panel and one
 * that leaves to the left closes it; both go through Slide, whose animation callbacks move the
 * view and finally put it back home. `open_` changes when a slide starts, not when it ends, and
 * decides the direction, the focus and the final visibility.
 */
#include "gui/containers/slide_panel.h"

#include "gui/core/application.h"
#include "gui/core/scale.h"
#include "gui/core/updatable.h"
#include "gui/layout/list_layout.h"

namespace ovani {
namespace {

constexpr int kHotSpotSize = 20;

}  // namespace

CSlidePanel::CSlidePanel(CView* parent) : CContainer(parent), inner_(CView::Create(GetContentView())) {
    inner_->SetVisible(false);
    // Items that are added to a closed panel must not take the focus either.
    inner_->AddListener(MakeUpdatable([this] { UpdateFocusChain(); }), ViewChange::LaidOut);
}

void CSlidePanel::ApplyAttributes(Attributes attributes) {
    CContainer::ApplyAttributes(attributes);
    const LayoutParameters& parameters = GetStyle().layout;
    const bool horizontal = parameters.horizontal == 1;
    const auto scale = horizontal ? ScaleX : ScaleY;
    auto* layout = inner_->SetLayout<CListLayout>(horizontal ? CListLayout::Direction::Horizontal
                                                             : CListLayout::Direction::Vertical);
    layout->SetStartOffset(scale(parameters.listStart));
    layout->SetGap(scale(parameters.listGap));
    ShowImage(inner_, GetStyle().images.normal);
    inner_->Relayout();
}

void CSlidePanel::OnPointerMove(const PointerEvent&) {
    if (open_ || animator_.IsRunning()) return;
    const IntRect bounds = GetView()->GetBounds();
    const CGuiApplication& application = GetGuiApplication();
    // With a right edge at 1000 and a top at 50, the corner reaches from x 980 and down to y 70.
    if (application.PointerX() >= bounds.right - kHotSpotSize && application.PointerY() <= bounds.top + kHotSpotSize) {
        Slide(true);
    }
}

void CSlidePanel::CloseIfLeft() {
    // A pointer that goes out above or below, but not past the left edge, leaves the panel open.
    if (open_ && !animator_.IsRunning() && GetGuiApplication().PointerX() < GetView()->GetAbsX()) Slide(false);
}

void CSlidePanel::Slide(bool open) {
    open_ = open;
    // Both callers start a slide only while none is running, so the view stands at its home
    // position here and the value can be kept for the way back.
    homeX_ = GetView()->GetX();
    inner_->SetVisible(true);
    UpdateFocusChain();
    animator_.StartAnimation();
    // Takes the first position at once, so that an opening panel does not appear at home first:
    // with home 800 and width 200 it starts at 1000.
    OnAnimationProgress(animator_, 0);
}

void CSlidePanel::UpdateFocusChain() {
    for (CView* item : inner_->Children()) {
        if (item->GetFocusable()) GetGuiApplication().AddFocusableView(item, open_ && item->GetEnabled());
    }
}

void CSlidePanel::OnAnimationProgress(CAnimator&, double eased) {
    const int awayX = homeX_ + GetView()->GetWidth();
    GetView()->SetX(open_ ? Interpolate(awayX, homeX_, eased) : Interpolate(homeX_, awayX, eased));
}

// The main view stays visible: its corner has to feel the pointer again.
void CSlidePanel::OnAnimationEnd(CAnimator&) {
    GetView()->SetX(homeX_);
    inner_->SetVisible(open_);
}

bool CSlidePanel::OnAction(EngineAction action) {
    if (action != EngineAction::Up && action != EngineAction::Down) return false;
    return open_ && MoveFocusTo(FindNeighbor(action == EngineAction::Up ? Direction::Backward : Direction::Forward));
}

void CSlidePanel::OnEvent(GuiEventCode code) {
    switch (code) {
        case GuiEventCode::MoveUp:
        case GuiEventCode::MoveDown:
            OnAction(code == GuiEventCode::MoveUp ? EngineAction::Up : EngineAction::Down);
            return;
        case GuiEventCode::FocusGained:
            return AdoptFocusedChild();
        case GuiEventCode::HoverLeft:
            CloseIfLeft();
            [[fallthrough]];
        default:
            return GetView()->PostEventUp(code);
    }
}

void CSlidePanel::OnWidthChanged() {
    CContainer::OnWidthChanged();
    inner_->SetWidth(GetContentView()->GetWidth());
}

void CSlidePanel::OnHeightChanged() {
    CContainer::OnHeightChanged();
    inner_->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
