// A container whose children lie along one axis of an inner view, which scrolls within the content view.
#pragma once

#include "gui/containers/container.h"

namespace ovani {

class CScrollView;

class CScrollingContainer : public CContainer {
public:
    const CScrollView& GetScrollView() const { return *scrollView_; }
    CView* GetContentContainer() override { return inner_; }
    // Back to the first child, at once.
    virtual void ResetScroll();

protected:
    enum class Motion { Animated, Immediate };

    // The pointer scrolls along `axes`, as far as the inner view is larger than the content view.
    CScrollingContainer(CView* parent, AxisMode axes);

    // Brings the content to rest, so that what is visible now stays visible.
    void Settle();
    // Puts that edge of the target one list gap inside the same edge of the viewport.
    void Align(const CView* target, ScrollEdge edge, Motion motion);
    // Aligns the edge that is out of sight, if one is. Nothing happens for a view outside the list.
    void Reveal(const CView* target, Motion motion);

    CScrollView* const scrollView_;
    CView* const inner_;
    ScrollAxis axis_;
};

}  // namespace ovani
