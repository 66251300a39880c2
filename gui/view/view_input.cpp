// Finding the view that an input is for, and handing it to the owner.
#include "gui/view/gui_object.h"
#include "gui/view/view.h"

namespace ovani {
namespace {

using Step = CView* (CView::*)() const;

CView* FindFocusable(CView* start, Step sibling, Step child) {
    for (CView* view = start; view; view = (view->*sibling)()) {
        if (!view->GetVisible()) continue;
        if (view->GetOwner() && view->GetFocusable() && view->GetEnabled()) return view;
        if (CView* found = FindFocusable(view->GetLinkedView(), sibling, child)) return found;
        if (CView* found = FindFocusable((view->*child)(), sibling, child)) return found;
    }
    return nullptr;
}

void SetHighlight(CView* view, bool highlighted) {
    if (!view) return;
    view->SetHighlighted(highlighted);
    if (CGuiObject* owner = view->GetOwner()) owner->OnHighlightChanged();
}

}  // namespace

CView* CView::NextFocusable(CView* start) {
    return FindFocusable(start, &CView::GetNextSibling, &CView::GetFirstChild);
}
CView* CView::PrevFocusable(CView* start) { return FindFocusable(start, &CView::GetPrevSibling, &CView::GetLastChild); }

CView* CView::GetInnermostLinkedView() const {
    CView* view = linkedView_;
    while (view && view->linkedView_) view = view->linkedView_;
    return view;
}

void CView::UpdateHighlight() {
    if (!trackHighlight_) return;
    SetHighlight(highlightedView_, false);
    highlightedView_ = GetInnermostLinkedView();
    SetHighlight(highlightedView_, true);
}

CView* CView::HitTest(int x, int y, HitFilter filter) {
    if (!visible_) return nullptr;
    const bool inside = ContainsPoint(x, y);
    if (inside || !clipChildren_) {
        for (CView* child = lastChild_; child; child = child->prevSibling_) {
            CView* hit = child->HitTest(x, y, filter);
            if (hit && (filter == HitFilter::Any || hit->pointerEnabled_)) return hit;
        }
    }
    return inside ? this : nullptr;
}

bool CView::Action(EngineAction action) {
    const ViewGuard guard(this);
    return owner_ && owner_->OnAction(action);
}

bool CView::OfferActionToAncestors(EngineAction action) {
    const ViewGuard guard(this);
    for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->owner_ && ancestor->owner_->OnAction(action)) return true;
    }
    return false;
}

void CView::FocusGained() {
    const ViewGuard guard(this);
    if (owner_) owner_->OnFocusGained();
}

void CView::FocusLost() {
    const ViewGuard guard(this);
    if (owner_) owner_->OnFocusLost();
}

void CView::TimerEvent(uint32_t id) {
    const ViewGuard guard(this);
    if (owner_) owner_->OnTimer(id);
}

void CView::PostEvent(GuiEventCode code) {
    if (!owner_) return;
    const ViewGuard guard(this);
    owner_->OnEvent(code);
}

void CView::PostEventUp(GuiEventCode code) {
    CView* ancestor = parent_;
    while (ancestor && !ancestor->owner_) ancestor = ancestor->parent_;
    if (ancestor) ancestor->PostEvent(code);
}

void CView::BroadcastEvent(GuiEventCode code) {
    const Ref<CView> self(this);
    PostEvent(code);
    // Owners may reorder or remove their siblings.
    std::vector<WeakView> children;
    for (CView* child : Children()) children.emplace_back(child);
    for (const WeakView& child : children) {
        if (child) child->BroadcastEvent(code);
    }
}

void CView::ForwardPointer(void (CGuiObject::*handler)(const PointerEvent&), const PointerEvent& event) {
    CView* view = this;
    while (view && !view->owner_) view = view->parent_;
    if (!view) return;
    const ViewGuard guard(view);
    (view->owner_.get()->*handler)(event);
}

void CView::Press(const PointerEvent& event) { ForwardPointer(&CGuiObject::OnPress, event); }
void CView::Release(const PointerEvent& event) { ForwardPointer(&CGuiObject::OnRelease, event); }
void CView::ReleasedElsewhere(const PointerEvent& event) { ForwardPointer(&CGuiObject::OnReleasedElsewhere, event); }
void CView::PointerMove(const PointerEvent& event) { ForwardPointer(&CGuiObject::OnPointerMove, event); }
void CView::PointerLeave(const PointerEvent& event) { ForwardPointer(&CGuiObject::OnPointerLeave, event); }

void CView::Click(const PointerEvent& event) {
    if (owner_) ForwardPointer(&CGuiObject::OnClick, event);
}

void CView::PointerAux(const PointerEvent& event) {
    if (owner_) ForwardPointer(&CGuiObject::OnPointerAux, event);
}

void CView::Drag(const PointerEvent& event) {
    if (owner_) ForwardPointer(&CGuiObject::OnDrag, event);
}

}  // namespace ovani
