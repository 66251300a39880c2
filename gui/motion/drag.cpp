#include "gui/motion/drag.h"

#include <algorithm>
#include <cstdlib>

#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/view/view.h"

namespace ovani {
namespace {

constexpr int kScrollBarTrack = 456;  // the height of a setup page's list
constexpr int kTapDistance = 10;
constexpr double kNanosecondsPerSecond = 1e9;
constexpr uint64_t kNanosecondsPerMillisecond = 1'000'000;

}  // namespace

int AxisLimits::Clamp(int value) const {
    if (minimum) value = std::max(value, *minimum);
    if (maximum) value = std::min(value, *maximum);
    return value;
}

void CDragBehaviour::StartListening() {
    StopListening();
    CGuiApplication& application = GetGuiApplication();
    pressX_ = application.PointerX();
    pressY_ = application.PointerY();
    // With every listener slot taken the view simply does not follow.
    application.AddPointerListener(this);
    active_ = true;
}

void CDragBehaviour::StopListening() {
    if (active_) GetGuiApplication().RemovePointerListener(this);
    active_ = false;
}

void CDragMoveBehaviour::Press() {
    sampleCount_ = 0;
    if (!view_) return;
    StartListening();
    offsetX_ = view_->GetAbsX() - pressX_;
    offsetY_ = view_->GetAbsY() - pressY_;
}

void CDragMoveBehaviour::OnPointerMove(int x, int y) {
    SampleVelocity(x, y);
    if (!IsActive() || !view_) return;
    if (scrollBarMode_) y = pressY_ + view_->GetHeight() * (pressY_ - y) / kScrollBarTrack;
    const int originX = view_->GetAbsX() - view_->GetX();
    const int originY = view_->GetAbsY() - view_->GetY();
    PlaceView(x + offsetX_ - originX, y + offsetY_ - originY);
}

void CDragMoveBehaviour::PlaceView(int x, int y) {
    if (!view_) return;
    if (FollowsX()) view_->SetX(bounds_.x.Clamp(x));
    if (FollowsY()) view_->SetY(bounds_.y.Clamp(y));
}

void CDragMoveBehaviour::SampleVelocity(int x, int y) {
    const uint64_t now = NowNanoseconds();
    const uint64_t elapsed = now == lastNanoseconds_ ? kNanosecondsPerMillisecond : now - lastNanoseconds_;
    const double perSecond = kNanosecondsPerSecond / static_cast<double>(elapsed);
    samples_[sampleCount_++ % samples_.size()] = {(x - lastX_) * perSecond, (y - lastY_) * perSecond};
    lastNanoseconds_ = now;
    lastX_ = x;
    lastY_ = y;
}

Velocity CDragMoveBehaviour::Release() {
    const bool wasActive = IsActive();
    StopListening();
    const CGuiApplication& application = GetGuiApplication();
    const bool isTap = std::abs(application.PointerX() - pressX_) <= kTapDistance &&
                       std::abs(application.PointerY() - pressY_) <= kTapDistance;
    if (!wasActive || isTap || sampleCount_ < samples_.size()) return {};

    Velocity sum;
    for (const Velocity& sample : samples_) {
        sum.x += sample.x;
        sum.y += sample.y;
    }
    const auto count = static_cast<double>(samples_.size());
    return {sum.x / count, sum.y / count};
}

void CDragResizeBehaviour::Press() {
    if (!view_) return;
    StartListening();
    pressWidth_ = view_->GetWidth();
    pressHeight_ = view_->GetHeight();
}

void CDragResizeBehaviour::OnPointerMove(int x, int y) {
    if (!IsActive() || !view_) return;
    if (FollowsX()) view_->SetWidth(bounds_.x.Clamp(pressWidth_ + x - pressX_));
    if (FollowsY()) view_->SetHeight(bounds_.y.Clamp(pressHeight_ + y - pressY_));
}

}  // namespace ovani
