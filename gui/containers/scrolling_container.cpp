/*
 * Brings the content of a list to a given place, at once or by animation, and scrolls a hidden
 * target into sight. The scroll view and the code here both move the same inner view, so Reveal
 * and ResetScroll bring it to rest through Settle before they measure or place anything.
 */
#include "gui/containers/scrolling_container.h"

#include "gui/containers/scroll_view.h"
#include "gui/core/scale.h"

namespace ovani {

CScrollingContainer::CScrollingContainer(CView* parent, AxisMode axes)
    : CContainer(parent),
      scrollView_(CreateWidget<CScrollView>(GetContentView(), axes)),
      inner_(CView::Create(scrollView_->GetView())),
      axis_(axes == AxisMode::Horizontal ? ScrollAxis::Horizontal : ScrollAxis::Vertical) {
    scrollView_->SetContent(inner_);
}

void CScrollingContainer::Settle() {
    FinishScrolling();
    scrollView_->StopCoasting();
}

void CScrollingContainer::ResetScroll() {
    Settle();
    inner_->SetPosition(0, 0);
}

void CScrollingContainer::Align(const CView* target, ScrollEdge edge, Motion motion) {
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

void CScrollingContainer::Reveal(const CView* target, Motion motion) {
    if (!target || target == inner_ || !target->IsWithin(inner_)) return;
    // Must come before the bounds are read, as content that is still moving would make them out of
    // date.
    Settle();
    const IntRect viewport = GetContentView()->GetBounds();
    const IntRect bounds = target->GetBounds();
    const bool vertical = axis_ == ScrollAxis::Vertical;
    // The leading edge is tested first: in a viewport from 100 to 300, a target from 90 to 320 is
    // aligned by its top or left.
    if (vertical ? bounds.top < viewport.top : bounds.left < viewport.left) {
        Align(target, ScrollEdge::Leading, motion);
    } else if (vertical ? bounds.bottom > viewport.bottom : bounds.right > viewport.right) {
        Align(target, ScrollEdge::Trailing, motion);
    }
}

}  // namespace ovani
