#include "gui/layout/reorder_layout.h"

#include <algorithm>

#include "gui/controls/control.h"
#include "gui/core/updatable.h"

namespace ovani {
namespace {

// A move that changes nothing would be reported to the layout all the same, without end.
void MoveIfElsewhere(CView& view, int x, int y) {
    if (view.GetX() != x || view.GetY() != y) view.SetPosition(x, y);
}

}  // namespace

void CReorderLayout::OnChildAdded(CView& view, CView* child) {
    CLayout::OnChildAdded(view, child);
    child->SetExcludeFromParentLayout(true);
    // The first update finds the child's control complete, which it is not yet.
    const Ref<CUpdatable> listener = MakeUpdatable([this, weak = WeakView(child)] {
        if (weak) OnChildChanged(*weak);
    });
    child->AddListener(listener, ViewChange::X | ViewChange::Y);
    listener->MarkDirty();
}

void CReorderLayout::OnChildChanged(CView& child) {
    CControl* control = child.GetOwner() ? child.GetOwner()->AsControl() : nullptr;
    if (!control) return;
    control->SetDragRole(DragRole::Move);
    if (!control->GetDragMoveBehaviour().IsActive()) return;
    // The press raises the child, which is reported before its first move.
    if (dragged_ != &child) {
        dragged_ = &child;
        homeX_ = child.GetX();
        homeY_ = child.GetY();
    }
    FollowDrag(*child.GetParent());
}

void CReorderLayout::FollowDrag(CView& view) {
    const DragBounds bounds = BoundsOf(view, *dragged_);
    MoveIfElsewhere(*dragged_, bounds.x.Clamp(dragged_->GetX()), bounds.y.Clamp(dragged_->GetY()));
    const int direction = (IsVertical() ? dragged_->GetY() > homeY_ : dragged_->GetX() > homeX_) ? 1 : -1;
    while (TradePlaces(direction)) view.Relayout();
}

bool CReorderLayout::TradePlaces(int direction) {
    const auto count = static_cast<ptrdiff_t>(children_.size());
    const ptrdiff_t own = std::find(children_.begin(), children_.end(), dragged_.Get()) - children_.begin();
    ptrdiff_t other = own + direction;
    while (other >= 0 && other < count && !children_[other]->GetVisible()) other += direction;
    if (other < 0 || other >= count) return false;

    const bool vertical = IsVertical();
    const CView& neighbor = *children_[other];
    if (!vertical && neighbor.GetY() != homeY_ && (neighbor.GetX() - homeX_) * direction <= 0) return false;

    const auto start = [vertical](const CView& view) { return vertical ? view.GetY() : view.GetX(); };
    const auto size = [vertical](const CView& view) { return vertical ? view.GetHeight() : view.GetWidth(); };
    const int travel = (start(*dragged_) - (vertical ? homeY_ : homeX_)) * direction;
    const int leadingEdge = start(*dragged_) + (direction > 0 ? size(*dragged_) : 0);
    const int pastMiddle = (leadingEdge - start(neighbor) - size(neighbor) / 2) * direction;
    if (travel < size(*dragged_) / 2 || pastMiddle < 0) return false;
    std::swap(children_[own], children_[other]);
    return true;
}

CView* CReorderLayout::Drop(CView& view) {
    // The report that releases the button may have moved the child once more.
    if (dragged_) FollowDrag(view);
    CView* dropped = std::exchange(dragged_, nullptr);
    ApplyChildOrder(view);
    return dropped;
}

void CReorderLayout::Place(CView& child, int x, int y) {
    if (&child != dragged_) return MoveIfElsewhere(child, x, y);
    homeX_ = x;
    homeY_ = y;
}

int CReorderLayout::HomeX(const CView& child) const { return &child == dragged_ ? homeX_ : child.GetX(); }
int CReorderLayout::HomeY(const CView& child) const { return &child == dragged_ ? homeY_ : child.GetY(); }

void CColumnLayout::Layout(CView& view) {
    int x = spacing_.leftMargin;
    int y = spacing_.topMargin;
    int rowHeight = 0;
    for (CView* child : children_) {
        if (!child->GetVisible()) continue;
        if (view.GetWidth() < x + child->GetWidth() + spacing_.horizontalGap) {
            x = spacing_.leftMargin;
            y += std::exchange(rowHeight, 0) + spacing_.verticalGap;
        }
        Place(*child, x, y);
        rowHeight = std::max(rowHeight, child->GetHeight());
        x += child->GetWidth() + spacing_.horizontalGap;
    }
}

DragBounds CColumnLayout::BoundsOf(const CView& view, const CView& child) const {
    return {.x = {spacing_.leftMargin, view.GetWidth() - spacing_.leftMargin - child.GetWidth()},
            .y = {spacing_.topMargin, view.GetHeight() - spacing_.topMargin - child.GetHeight()}};
}

void CLineLayout::SetLine(bool vertical, int margin, int gap) {
    vertical_ = vertical;
    margin_ = margin;
    gap_ = gap;
}

void CLineLayout::SetIds(std::span<const uint16_t> ids) {
    ids_.assign(ids.begin(), ids.end());
    for (size_t i = 0; i < std::min(ids.size(), children_.size()); ++i) children_[i]->SetId(ids[i]);
}

std::vector<uint16_t> CLineLayout::GetIds() const {
    std::vector<uint16_t> ids;
    for (const CView* child : children_) ids.push_back(static_cast<uint16_t>(child->GetId()));
    return ids;
}

void CLineLayout::OnChildAdded(CView& view, CView* child) {
    if (children_.size() < ids_.size()) child->SetId(ids_[children_.size()]);
    CReorderLayout::OnChildAdded(view, child);
}

void CLineLayout::Layout(CView&) {
    int position = margin_;
    extent_ = 0;
    for (CView* child : children_) {
        if (!child->GetVisible()) continue;
        Place(*child, vertical_ ? HomeX(*child) : position, vertical_ ? position : HomeY(*child));
        position += vertical_ ? child->GetHeight() : child->GetWidth();
        extent_ = position + margin_;
        position += gap_;
    }
}

DragBounds CLineLayout::BoundsOf(const CView&, const CView& child) const {
    const AxisLimits along{margin_, extent_ - margin_ - (vertical_ ? child.GetHeight() : child.GetWidth())};
    const int across = vertical_ ? HomeX(child) : HomeY(child);
    return vertical_ ? DragBounds{{across, across}, along} : DragBounds{along, {across, across}};
}

}  // namespace ovani
