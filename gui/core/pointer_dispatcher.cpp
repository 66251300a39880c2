/*
 * Finds the view under the pointer and sends it events in its own coordinates. A primary press
 * captures that view, which then gets the drags and the release wherever the pointer is. Hover,
 * capture and roots are weak references, because handlers may remove views in the middle of a
 * sequence.
 */
#include "gui/core/pointer_dispatcher.h"

#include <cstdlib>

#include "gui/core/focus_chain.h"
#include "gui/view/view.h"

namespace ovani {
namespace {

// A release this near its press, on both axes, is a click.
constexpr int kClickDistance = 20;

// Any event may remove views, so both are looked at anew for each.
void Send(CView* receiver, void (CView::*operation)(const PointerEvent&), int x, int y, CView* hit) {
    if (!receiver) return;
    const ViewGuard guard(hit);
    (receiver->*operation)({x - receiver->GetAbsX(), y - receiver->GetAbsY(), hit});
}

}  // namespace

CPointerDispatcher& GetPointerDispatcher() {
    static auto* const dispatcher = new CPointerDispatcher;
    return *dispatcher;
}

void CPointerDispatcher::PopRoot() {
    if (!roots_.empty()) roots_.pop_back();
}

CView* CPointerDispatcher::HitTest(int x, int y) const { return IsActive() ? roots_.back()->HitTest(x, y) : nullptr; }

void CPointerDispatcher::OnPointerMove(int x, int y) {
    // Any reported move rules out a click, even one that returns to the same spot.
    press_.reset();
    if (!IsActive()) return;
    const WeakView hit = HitTest(x, y);
    if (CView* left = hoveredView_; left != hit) {
        // Cleared before the call, so the view no longer counts as hovered while it handles
        // PointerLeave.
        hoveredView_ = nullptr;
        Send(left, &CView::PointerLeave, x, y, hit);
    }
    if (capturedView_) return Send(capturedView_, &CView::Drag, x, y, hit);
    hoveredView_ = hit;
    Send(hit, &CView::PointerMove, x, y, hit);
}

void CPointerDispatcher::OnPrimaryDown(int x, int y) {
    CView* hit = HitTest(x, y);
    if (!hit) return;
    capturedView_ = hit;
    capturedBySecondary_ = false;
    press_ = {x, y};
    Send(hit, &CView::Press, x, y, hit);
}

void CPointerDispatcher::OnPrimaryUp(int x, int y) {
    const auto press = std::exchange(press_, std::nullopt);
    const WeakView captured = capturedView_;
    if (!IsActive() || !captured) return;
    // Let go before the events are sent, so that their handlers see no capture.
    capturedView_ = nullptr;

    const WeakView hit = HitTest(x, y);
    CView* focused = GetFocusChain().GetFocusedView();
    const bool focusElsewhere = focused != captured;
    if (focusElsewhere) Send(focused, &CView::ReleasedElsewhere, x, y, hit);
    Send(captured, &CView::Release, x, y, hit);

    // After a press at (100, 100), a release at (120, 85) is a click, and one at (121, 100) is
    // not.
    if (!press || std::abs(x - press->x) > kClickDistance || std::abs(y - press->y) > kClickDistance) return;
    // The focus moves before the click, so the handler of Click runs with the focus settled. The
    // weak reference covers a view that is lost on the way.
    if (focusElsewhere) GetFocusChain().SetFocus(captured);
    Send(captured, &CView::Click, x, y, hit);
}

void CPointerDispatcher::CancelCapture() {
    // Without a press, OnPrimaryUp stops after the Release event, so neither the focus nor a click
    // follows.
    press_.reset();
    OnPrimaryUp(0, 0);
}

// No widget has a use for the secondary button; it only drags.
void CPointerDispatcher::OnSecondaryDown(int x, int y) {
    // A capture by the primary button is not taken over.
    if (capturedView_) return;
    capturedView_ = HitTest(x, y);
    capturedBySecondary_ = true;
}

void CPointerDispatcher::OnSecondaryUp(int, int) {
    // OnPrimaryDown clears the flag, so releasing the secondary button leaves a capture that the
    // primary one has taken since.
    if (std::exchange(capturedBySecondary_, false)) capturedView_ = nullptr;
}

void CPointerDispatcher::OnThirdButton(int x, int y) {
    CView* hit = HitTest(x, y);
    Send(hit, &CView::PointerAux, x, y, hit);
}

}  // namespace ovani
