/*
 * Remembers the current child as a link on the container's own view, and finds the focusable
 * siblings on either side of it. Adopting the focus works one level at a time: the container links
 * the child, takes its place as the last focused view and posts the event up. The group container
 * adds an inner view whose height can follow its layout.
 */
#include "gui/containers/container.h"

#include <algorithm>

#include "gui/core/focus_chain.h"
#include "gui/core/updatable.h"
#include "gui/layout/layout.h"

namespace ovani {

bool MoveFocusTo(CView* view) {
    if (view) GetFocusChain().SetFocus(view);
    return view != nullptr;
}

void CContainer::AdoptFocusedChild() {
    // The child may have been removed on the event's way up.
    CView* child = LastFocusedView();
    if (child && child->IsWithin(GetView())) GetView()->SetLinkedView(child);
    // Done after the child has been read, because this overwrites it. The next container above
    // then finds this one, not the child inside it.
    SetLastFocusedView(GetView());
    GetView()->PostEventUp(GuiEventCode::FocusGained);
}

CView* CContainer::FindNeighbor(Direction direction) const {
    const CView* current = GetCurrentChild();
    if (!current) return nullptr;
    return direction == Direction::Forward ? CView::NextFocusable(current->GetNextSibling())
                                           : CView::PrevFocusable(current->GetPrevSibling());
}

CView* CContainer::FindNeighborWrapping(Direction direction) const {
    if (!GetCurrentChild()) return nullptr;
    // With focusable siblings A, B and C, and C current, Forward finds nothing after C and starts
    // again at A.
    if (CView* neighbor = FindNeighbor(direction)) return neighbor;
    const CView* parent = GetCurrentChild()->GetParent();
    return direction == Direction::Forward ? CView::NextFocusable(parent->GetFirstChild())
                                           : CView::PrevFocusable(parent->GetLastChild());
}

void CContainer::RestoreSiblingOrder() {
    CView* parent = GetView()->GetParent();
    if (parent && parent->GetLayout()) parent->GetLayout()->ApplyChildOrder(*parent);
}

void CContainer::ReportResize() {
    RestoreSiblingOrder();
    if (CView* parent = GetView()->GetParent()) parent->PostEventUp(GuiEventCode::ChildResized);
}

CGroupContainer::CGroupContainer(CView* parent) : CContainer(parent), inner_(CView::Create(GetContentView())) {}

void CGroupContainer::LayOutAndFit() {
    // The second test keeps a repeated ApplyAttributes from adding the listener twice.
    if (GetView()->GetAutoHeight() && !inner_->GetAutoHeight()) {
        inner_->SetAutoHeight(true);
        inner_->AddListener(MakeUpdatable([this] { OnHeightChanged(); }), ViewChange::LaidOut);
    }
    inner_->Relayout();
    OnHeightChanged();
}

void CGroupContainer::OnHeightChanged() {
    if (!inner_->GetAutoHeight()) {
        CContainer::OnHeightChanged();
        inner_->SetHeight(GetContentView()->GetHeight());
        return;
    }
    const int height = std::max(ContentHeight(), 0);
    // An unchanged height ends here, so a layout caused by the calls below cannot go round in
    // circles. The member starts empty, so a first height of 0 is still applied.
    if (std::exchange(appliedHeight_, height) == height) return;
    GetContentView()->SetHeight(height);
    inner_->SetHeight(height);
}

}  // namespace ovani
