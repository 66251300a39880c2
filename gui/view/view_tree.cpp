// The life of a view, its children and its listeners.
#include "gui/core/updatable.h"
#include "gui/layout/layout.h"
#include "gui/view/gui_object.h"
#include "gui/view/view.h"

namespace ovani {

CView::CView() = default;

Ref<CView> CView::CreateRoot() { return Ref<CView>::Adopt(new CView); }

CView* CView::Create(CView* parent) {
    CView* view = parent->AddChild(CreateRoot());
    view->foregroundColor_ = parent->foregroundColor_;
    return view;
}

CView::~CView() {
    AddRef();  // a guard taken by a dying owner must not delete the view again
    SetFrosted(false);
    owner_.reset();
    layout_.reset();
    while (CView* child = firstChild_) {
        Unlink(child);
        child->parent_ = nullptr;
        child->Release();
    }
    ForgetSubtree();
}

bool CView::IsWithin(const CView* ancestor) const {
    for (const CView* view = this; view; view = view->parent_) {
        if (view == ancestor) return true;
    }
    return false;
}

void CView::Link(CView* child, CView* before) {
    child->nextSibling_ = before;
    child->prevSibling_ = std::exchange(before ? before->prevSibling_ : lastChild_, child);
    (child->prevSibling_ ? child->prevSibling_->nextSibling_ : firstChild_) = child;
}

void CView::Unlink(CView* child) {
    (child->prevSibling_ ? child->prevSibling_->nextSibling_ : firstChild_) = child->nextSibling_;
    (child->nextSibling_ ? child->nextSibling_->prevSibling_ : lastChild_) = child->prevSibling_;
    child->prevSibling_ = child->nextSibling_ = nullptr;
}

// A view that leaves the tree also leaves the batch's queue, with the work that it had put off.
void CView::ForgetSubtree() {
    batchedWork_ = 0;
    while (weakPointers_) *weakPointers_ = nullptr;
    for (CView* child : Children()) child->ForgetSubtree();
}

CView* CView::AddChild(Ref<CView> child) {
    child->AddRef();
    Link(child.Get(), nullptr);
    child->parent_ = this;
    if (!child->positionBase_ && !child->ignoreChildBase_) child->positionBase_ = childPositionBase_;
    child->UpdateAbsolutePosition();
    child->Invalidate();
    return child.Get();
}

void CView::NotifyChildAdded(CView* child) {
    if (!layout_) return;
    layout_->OnChildAdded(*this, child);
    RunLayout();
}

void CView::RemoveChild(CView* child) {
    if (child->parent_ != this) return;
    const Ref<CView> removed = Ref<CView>::Adopt(child);
    child->Invalidate();
    child->ForgetSubtree();
    Unlink(child);
    child->parent_ = nullptr;
    if (layout_) layout_->OnChildRemoved(*this, child);
    Relayout();
    AutoSize();
}

void CView::Remove() {
    if (parent_) parent_->RemoveChild(this);
}

void CView::BringChildToFront(CView* child) {
    if (child->parent_ != this || child == lastChild_) return;
    Unlink(child);
    Link(child, nullptr);
    child->Invalidate();
}

void CView::SendChildToBack(CView* child) {
    if (child->parent_ != this || child == firstChild_) return;
    Unlink(child);
    Link(child, firstChild_);
    child->Invalidate();
}

void CView::BringToFront() {
    if (parent_) parent_->BringChildToFront(this);
    NotifyListeners(ViewChange::Raised);
}

void CView::SendToBack() {
    if (parent_) parent_->SendChildToBack(this);
}

CView* CView::FindById(uint32_t id) {
    if (id_ == id) return this;
    for (CView* child : Children()) {
        if (CView* found = child->FindById(id)) return found;
    }
    return nullptr;
}

void CView::AddListener(Ref<CUpdatable> listener, ViewChange mask) {
    listeners_.push_back({std::move(listener), mask});
}

void CView::RemoveListener(const CUpdatable* listener) {
    std::erase_if(listeners_, [listener](const Listener& entry) { return entry.updatable.Get() == listener; });
}

void CView::NotifyListeners(ViewChange change) {
    for (const Listener& listener : listeners_) {
        if (static_cast<uint8_t>(listener.mask) & static_cast<uint8_t>(change)) listener.updatable->MarkDirty();
    }
}

ViewGuard::ViewGuard(CView* view) {
    constexpr size_t kUsualDepth = 16;
    held_.reserve(kUsualDepth);
    for (; view; view = view->GetParent()) held_.emplace_back(view);
}

}  // namespace ovani
