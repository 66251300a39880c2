// Where a view is and how large: positions, alignment, automatic sizes and the running of layouts.
#include <algorithm>
#include <vector>

#include "gui/core/screen.h"
#include "gui/layout/layout.h"
#include "gui/view/gui_object.h"
#include "gui/view/view.h"
#include "platform/base/scope.h"

namespace ovani {
namespace {

// A layout runs again while it changes something. This bounds one that never settles.
constexpr int kMaxLayoutRounds = 8;
// Each round of a batch's end lays out what the round before asked for. This bounds lists that never settle; what is
// left then is done at once.
constexpr int kMaxBatchRounds = 64;

int batchDepth = 0;
std::vector<WeakView> batchQueue;

int DepthOf(const CView* view) {
    int depth = 0;
    for (; view; view = view->GetParent()) ++depth;
    return depth;
}

int AlignedPosition(Alignment alignment, int parentExtent, int extent, int margin) {
    if (alignment == Alignment::Start) return margin;
    return alignment == Alignment::Center ? (parentExtent - extent) / 2 : parentExtent - margin - extent;
}

// The shift that brings a span inside another. Its start wins when it does not fit.
int ShiftInto(int start, int end, int outerStart, int outerEnd) {
    if (start < outerStart) return outerStart - start;
    return end > outerEnd ? outerEnd - end : 0;
}

}  // namespace

bool CView::ContainsPoint(int x, int y) const {
    return x >= absX_ && x < absX_ + width_ && y >= absY_ && y < absY_ + height_;
}

bool CView::IsOffScreen() const {
    if (!GetScreen().GetRootView()) return false;
    const IntRect screen = GetScreen().Bounds();
    return !visible_ || absX_ + width_ < 0 || absX_ > screen.right || absY_ + height_ < 0 || absY_ > screen.bottom;
}

bool CView::IntersectsScreen() const { return GetBounds().Overlaps(GetScreen().Bounds()); }

void CView::UpdateAbsolutePosition() {
    const CView* base = positionBase_ ? positionBase_.Get() : parent_;
    absX_ = (base ? base->absX_ : 0) + x_;
    absY_ = (base ? base->absY_ : 0) + y_;
    for (CView* child : Children()) child->UpdateAbsolutePosition();
}

bool CView::MoveTo(int x, int y) {
    if (x == x_ && y == y_) return false;
    Invalidate();
    x_ = x;
    y_ = y;
    UpdateAbsolutePosition();
    Invalidate();
    return true;
}

void CView::SetX(int x) {
    const bool moved = MoveTo(x, y_);
    NotifyListeners(ViewChange::X);
    if (owner_) owner_->OnXChanged();
    if (moved) ReportGeometryChange();
}

void CView::SetY(int y) {
    const bool moved = MoveTo(x_, y);
    NotifyListeners(ViewChange::Y);
    if (owner_) owner_->OnYChanged();
    if (moved) ReportGeometryChange();
}

void CView::SetPosition(int x, int y) {
    const bool moved = MoveTo(x, y);
    NotifyListeners(ViewChange::X | ViewChange::Y);
    if (owner_) {
        owner_->OnXChanged();
        owner_->OnYChanged();
    }
    if (moved) ReportGeometryChange();
}

void CView::SetPositionBase(CView* base) {
    Invalidate();
    positionBase_ = base;
    UpdateAbsolutePosition();
    Invalidate();
}

void CView::SetWidth(int width) { Resize(width_, width, ViewChange::Width, &CGuiObject::OnWidthChanged); }
void CView::SetHeight(int height) { Resize(height_, height, ViewChange::Height, &CGuiObject::OnHeightChanged); }

void CView::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void CView::Resize(int& extent, int value, ViewChange change, void (CGuiObject::*notify)()) {
    const bool changed = extent != value;
    if (changed) {
        Invalidate();
        extent = value;
        Invalidate();
        cacheSurface_.Reset();
        MarkDirty();
    }
    RunLayout();
    if (changed && parent_) parent_->Relayout();
    ApplyAlignment();
    for (CView* child : Children()) child->ApplyAlignment();
    NotifyListeners(change);
    if (owner_) (owner_.get()->*notify)();
    if (changed) ReportGeometryChange();
    if (keepInsideOnResize_) KeepInsideClipAncestor();
}

void CView::ReportGeometryChange() {
    if (!parent_) return;
    parent_->AutoSize();
    if (!excludeFromParentLayout_) parent_->Relayout();
}

void CView::SetAlignX(Alignment alignment) {
    alignX_ = alignment;
    ApplyAlignment();
}

void CView::SetAlignY(Alignment alignment) {
    alignY_ = alignment;
    ApplyAlignment();
}

void CView::ApplyAlignment() {
    if (parent_ && alignX_ != Alignment::None) SetX(AlignedPosition(alignX_, parent_->width_, width_, marginX_));
    if (parent_ && alignY_ != Alignment::None) SetY(AlignedPosition(alignY_, parent_->height_, height_, marginY_));
}

PageWork& GetPageWork() {
    static PageWork work;
    return work;
}

LayoutBatch::LayoutBatch() { ++batchDepth; }

LayoutBatch::~LayoutBatch() {
    if (batchDepth == 1) Finish();
    --batchDepth;
}

// Deepest first, so that a list inside a row has its size before the list around it stacks that row. What the work
// asks of the views above waits for the next round.
void LayoutBatch::Finish() {
    struct Queued {
        int depth;
        WeakView view;
    };
    std::vector<Queued> round;
    for (int rounds = 0; !batchQueue.empty(); ++rounds) {
        if (rounds == kMaxBatchRounds) batchDepth = 0;
        round.clear();
        for (const WeakView& view : std::exchange(batchQueue, {})) {
            if (view) round.push_back({DepthOf(view), view});
        }
        std::stable_sort(round.begin(), round.end(),
                         [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
        for (const Queued& queued : round) {
            if (queued.view) queued.view->RunBatchedWork();
        }
    }
    batchDepth = 1;
}

// A view whose work was finished early may come twice in the queue; the second time it has nothing left to do.
bool CView::PutOff(uint8_t work) {
    if (batchDepth == 0 || layingOut_ || !layout_ || !layout_->WaitsForBatch()) return false;
    if (batchedWork_ == 0) batchQueue.emplace_back(this);
    batchedWork_ |= work;
    return true;
}

// A child's change asks for its parent's AutoSize before its Relayout; here the layout goes first, so that the size
// is taken from the rows in their new places.
void CView::RunBatchedWork() {
    const uint8_t work = std::exchange(batchedWork_, 0);
    if (work & kBatchedLayout) Arrange();
    if (work & kBatchedLaidOutNotice) NotifyListeners(ViewChange::LaidOut);
    if (work & kBatchedAutoSize) FitToChildren();
}

void CView::FinishBatchedLayout() {
    if (batchedWork_ != 0) RunBatchedWork();
}

void CView::AutoSize() {
    if (!(autoSize_ || autoWidth_ || autoHeight_) || autoSizing_ || PutOff(kBatchedAutoSize)) return;
    FitToChildren();
}

void CView::FitToChildren() {
    if (!(autoSize_ || autoWidth_ || autoHeight_) || autoSizing_) return;
    if (layingOut_) {
        autoSizePending_ = true;
        return;
    }
    const auto furthest = [this](int CView::*position, int CView::*extent) {
        int edge = 0;
        for (const CView* child : Children()) {
            if (child->visible_) edge = std::max(edge, child->*position + child->*extent);
        }
        return edge;
    };
    // The new size may move or resize the children, which asks for this again.
    const ScopedValue running(autoSizing_, true);
    if (autoSize_ || autoWidth_) {
        const int right = furthest(&CView::x_, &CView::width_) + autoWidthExtra_;
        if (right != width_) SetWidth(right);
    }
    if (autoSize_ || autoHeight_) {
        const int edge = furthest(&CView::y_, &CView::height_);
        const int bottom = edge == 0 ? 0 : edge + autoHeightExtra_;
        if (bottom != height_) SetHeight(bottom);
    }
}

CView* CView::GetClipAncestor() const {
    for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->clipChildren_) return ancestor;
    }
    return GetScreen().GetRootView();
}

void CView::KeepInsideClipAncestor() {
    const CView* ancestor = GetClipAncestor();
    if (!ancestor) return;
    const IntRect own = GetBounds();
    const IntRect clip = ancestor->GetBounds();
    const int dx = ShiftInto(own.left, own.right, clip.left, clip.right);
    const int dy = ShiftInto(own.top, own.bottom, clip.top, clip.bottom);
    if (dx != 0 || dy != 0) SetPosition(x_ + dx, y_ + dy);
}

void CView::AdoptLayout(CLayout* layout) {
    layout_.reset(layout);
    for (CView* child : Children()) layout_->OnChildAdded(*this, child);
    RunLayout();
}

void CView::Relayout() {
    if (PutOff(kBatchedLayout | kBatchedLaidOutNotice)) return;
    RunLayout();
    NotifyListeners(ViewChange::LaidOut);
}

void CView::RunLayout() {
    if (!PutOff(kBatchedLayout)) Arrange();
}

// Every child that the layout moves asks for the layout and for AutoSize. Both wait until it has finished, which keeps
// a page of n rows at n steps a change.
void CView::Arrange() {
    if (!layout_) return;
    layoutAgain_ = true;
    if (layingOut_) return;
    layingOut_ = true;
    for (int round = 0; round < kMaxLayoutRounds && std::exchange(layoutAgain_, false); ++round) {
        ++GetPageWork().arranges;
        layout_->Layout(*this);
    }
    layingOut_ = false;
    if (std::exchange(autoSizePending_, false)) FitToChildren();
}

}  // namespace ovani
