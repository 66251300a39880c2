#include "gui/containers/list_container.h"

#include "gui/containers/scroll_view.h"
#include "gui/core/scale.h"
#include "gui/layout/list_layout.h"

namespace ovani {

CListContainer::CListContainer(CView* parent, ScrollAxis axis)
    : CContainer(parent),
      scrollView_(CreateWidget<CScrollView>(GetContentView(),
                                            axis == ScrollAxis::Vertical ? AxisMode::Vertical : AxisMode::Horizontal)),
      inner_(CView::Create(scrollView_->GetView())),
      axis_(axis),
      layout_(inner_->SetLayout<CListLayout>(axis == ScrollAxis::Vertical ? CListLayout::Direction::Vertical
                                                                          : CListLayout::Direction::Horizontal)) {
    scrollView_->SetContent(inner_);
}

void CListContainer::ApplyAttributes(Attributes attributes) {
    CContainer::ApplyAttributes(attributes);
    layout_->SetStartOffset(ScaleX(GetStyle().layout.listStart));
    layout_->SetGap(ScaleX(GetStyle().layout.listGap));
    inner_->Relayout();
}

void CListContainer::OnWidthChanged() {
    CContainer::OnWidthChanged();
    if (!inner_->GetAutoWidth()) inner_->SetWidth(GetContentView()->GetWidth());
    scrollView_->GetView()->SetWidth(GetContentView()->GetWidth());
}

void CListContainer::OnHeightChanged() {
    CContainer::OnHeightChanged();
    if (!inner_->GetAutoHeight()) inner_->SetHeight(GetContentView()->GetHeight());
    scrollView_->GetView()->SetHeight(GetContentView()->GetHeight());
}

void CListContainer::Settle() {
    FinishScrolling();
    scrollView_->StopCoasting();
}

void CListContainer::Align(const CView* target, ScrollEdge edge, Motion motion) {
    const int gap = GetStyle().layout.listGap;
    const ScrollRequest request{.content = inner_,
                                .child = target,
                                .viewport = GetContentView(),
                                .margin = axis_ == ScrollAxis::Vertical ? ScaleY(gap) : ScaleX(gap),
                                .axis = axis_,
                                .edge = edge};
    if (motion == Motion::Animated) {
        AnimateContentTo(request);
    } else {
        PlaceContentAt(request);
    }
}

void CListContainer::Reveal(const CView* target, Motion motion) {
    if (!target || target == inner_ || !target->IsWithin(inner_)) return;
    Settle();
    const IntRect viewport = GetContentView()->GetBounds();
    const IntRect bounds = target->GetBounds();
    const bool vertical = axis_ == ScrollAxis::Vertical;
    if (vertical ? bounds.top < viewport.top : bounds.left < viewport.left) {
        Align(target, ScrollEdge::Leading, motion);
    } else if (vertical ? bounds.bottom > viewport.bottom : bounds.right > viewport.right) {
        Align(target, ScrollEdge::Trailing, motion);
    }
}

}  // namespace ovani
