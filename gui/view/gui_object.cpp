/*
 * Ties a new widget to its view and passes unhandled pointer events to the parent view, so an
 * override that skips the base handler ends the climb.
 */
#include "gui/view/gui_object.h"

namespace ovani {
namespace {

void Bubble(const CView* view, void (CView::*operation)(const PointerEvent&), const PointerEvent& event) {
    if (CView* parent = view->GetParent()) (parent->*operation)(event);
}

}  // namespace

CGuiObject::CGuiObject(CView* parent) : view_(CView::Create(parent)) {
    view_->owner_.reset(this);
    // The derived constructor has not run yet, so virtual calls on the widget from here reach this
    // class's versions.
    parent->NotifyChildAdded(view_);
}

void CGuiObject::OnPress(const PointerEvent& event) { Bubble(view_, &CView::Press, event); }
// CView also has RefCounted's Release; Bubble's parameter type picks the overload that takes an
// event.
void CGuiObject::OnRelease(const PointerEvent& event) { Bubble(view_, &CView::Release, event); }
void CGuiObject::OnReleasedElsewhere(const PointerEvent& event) { Bubble(view_, &CView::ReleasedElsewhere, event); }
void CGuiObject::OnClick(const PointerEvent& event) { Bubble(view_, &CView::Click, event); }
void CGuiObject::OnPointerAux(const PointerEvent& event) { Bubble(view_, &CView::PointerAux, event); }
void CGuiObject::OnPointerMove(const PointerEvent& event) { Bubble(view_, &CView::PointerMove, event); }
void CGuiObject::OnPointerLeave(const PointerEvent& event) { Bubble(view_, &CView::PointerLeave, event); }

}  // namespace ovani
