// Kinetic scrolling: a view that is dragged and let go keeps moving, and slows down evenly until it rests.
#pragma once

#include "gui/motion/animation.h"
#include "gui/motion/drag.h"

namespace ovani {

class CFlickScroller final : private AnimationClient {
public:
    CFlickScroller(CView* view, AxisMode axes) : drag_(view, axes) {}

    void SetView(CView* view) { drag_.SetView(view); }
    void SetBounds(const DragBounds& bounds) { drag_.SetBounds(bounds); }
    void SetScrollBarMode(bool on) { drag_.SetScrollBarMode(on); }
    // A coast ends on a multiple of the step; 0 lets it end anywhere.
    void SetSnapSteps(int x, int y);

    // Stops a coast where it is, and starts a drag.
    void Press();
    void Release();
    void StopCoasting() { animator_.StopAnimation(); }

private:
    struct Axis {
        int snapStep = 0;
        int start = 0;
        int target = 0;

        // Returns the seconds that the axis needs to come to rest.
        double PlanCoast(int position, int velocity);
    };

    void OnAnimationProgress(CAnimator&, double eased) override;

    CDragMoveBehaviour drag_;
    CAnimator animator_{*this, {.easing = EaseOutQuad}};
    Axis x_;
    Axis y_;
};

}  // namespace ovani
