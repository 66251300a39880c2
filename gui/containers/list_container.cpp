/*
 * Stacks children along one axis, fixed at construction, inside a scrolling container. When the
 * content view changes size, the scroll window follows it, and so does the inner view on each side
 * that is not sized automatically.
 */
#include "gui/containers/list_container.h"

#include "gui/containers/scroll_view.h"
#include "gui/core/scale.h"
#include "gui/layout/list_layout.h"

namespace ovani {

CListContainer::CListContainer(CView* parent, ScrollAxis axis)
    : CScrollingContainer(parent, axis == ScrollAxis::Vertical ? AxisMode::Vertical : AxisMode::Horizontal),
      layout_(inner_->SetLayout<CListLayout>(axis == ScrollAxis::Vertical ? CListLayout::Direction::Vertical
                                                                          : CListLayout::Direction::Horizontal)) {}

void CListContainer::ApplyAttributes(Attributes attributes) {
    CContainer::ApplyAttributes(attributes);
    layout_->SetStartOffset(ScaleX(GetStyle().layout.listStart));
    layout_->SetGap(ScaleX(GetStyle().layout.listGap));
    // Comes last, so that the children are placed with the new offset and gap.
    inner_->Relayout();
}

void CListContainer::OnWidthChanged() {
    CContainer::OnWidthChanged();
    // An inner view with auto width keeps its own size; cutting it to the window would leave
    // nothing to scroll to.
    if (!inner_->GetAutoWidth()) inner_->SetWidth(GetContentView()->GetWidth());
    scrollView_->GetView()->SetWidth(GetContentView()->GetWidth());
}

void CListContainer::OnHeightChanged() {
    CContainer::OnHeightChanged();
    if (!inner_->GetAutoHeight()) inner_->SetHeight(GetContentView()->GetHeight());
    scrollView_->GetView()->SetHeight(GetContentView()->GetHeight());
}

}  // namespace ovani
