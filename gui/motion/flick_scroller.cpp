#include "gui/motion/flick_scroller.h"

#include <algorithm>
#include <cstdlib>

#include "gui/view/view.h"

namespace ovani {
namespace {

constexpr float kDeceleration = 1400;  // pixels per second squared
constexpr double kShortestCoastSeconds = 0.5;
// Reports that arrive in a burst measure as absurdly fast; the distance of such a coast would not fit an int.
constexpr double kFastestFlick = 100'000;

int WholeVelocity(double velocity) { return static_cast<int>(std::clamp(velocity, -kFastestFlick, kFastestFlick)); }

}  // namespace

void CFlickScroller::SetSnapSteps(int x, int y) {
    x_.snapStep = x;
    y_.snapStep = y;
}

void CFlickScroller::Press() {
    StopCoasting();
    drag_.Press();
}

void CFlickScroller::Release() {
    const Velocity velocity = drag_.Release();
    const int vx = WholeVelocity(velocity.x);
    const int vy = WholeVelocity(velocity.y);
    const bool moving = (drag_.FollowsX() && vx != 0) || (drag_.FollowsY() && vy != 0);
    const CView* view = drag_.GetView();
    if (!moving || !view) return;

    const double seconds =
        std::max({x_.PlanCoast(view->GetX(), vx), y_.PlanCoast(view->GetY(), vy), kShortestCoastSeconds});
    animator_.Record().duration = static_cast<uint32_t>(seconds * 1000);
    animator_.StartAnimation();
}

double CFlickScroller::Axis::PlanCoast(int position, int velocity) {
    const int direction = velocity < 0 ? -1 : 1;
    const double seconds = static_cast<float>(std::abs(velocity)) / kDeceleration;
    start = position;
    target = static_cast<int>(velocity * seconds + start - direction * kDeceleration * seconds * seconds / 2);
    if (snapStep != 0) {
        const int step = direction * snapStep;
        target = step * ((target + step / 2) / step);
    }
    return seconds;
}

void CFlickScroller::OnAnimationProgress(CAnimator&, double eased) {
    drag_.PlaceView(Interpolate(x_.start, x_.target, eased), Interpolate(y_.start, y_.target, eased));
}

}  // namespace ovani
