/*
 * Plays back the states a test has queued as if a board driver reported them, through a table of
 * protocol entries bound to the members here. Poll moves one state at a time into the current one,
 * and the getters read only that, so a client sees nothing new until it polls. Polls that find
 * nothing cost time on the fake's clock.
 */
#include "tests/fake/devices/mouse.h"

#include <algorithm>

#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

constexpr unsigned kPollsPerMillisecond = 20;

}  // namespace

Mouse::Mouse() {
    protocol.Poll = Thunk<&Mouse::Poll>::Member;
    protocol.SetRange = Thunk<&Mouse::SetRange>::Member;
    protocol.Resume = Thunk<&Mouse::Resume>::Member;
    protocol.Pause = Thunk<&Mouse::Pause>::Member;
    protocol.Stop = Thunk<&Mouse::Stop>::Member;
    protocol.GetPosition = Thunk<&Mouse::GetPosition>::Member;
    protocol.GetButton = Thunk<&Mouse::GetButton>::Member;
    protocol.SetReportMode = Thunk<&Mouse::SetReportMode>::Member;
    protocol.SetCursorMode = Thunk<&Mouse::SetCursorMode>::Member;
    protocol.IsBusy = Thunk<&Mouse::IsBusy>::Member;
    protocol.Idle = [](BoardMouseProtocol*) {};
}

Status Mouse::Poll() {
    // States queued before or during a pause or stop are dropped here, at the next poll, not when
    // the driver pauses; a resume before that poll keeps them.
    if (paused || stopped) queued_.clear();
    if (queued_.empty()) {
        Current().program.Spin(kPollsPerMillisecond);
        return Status::Success;
    }
    const MouseState next = queued_.front();
    queued_.pop_front();
    current_ = {std::clamp(next.x, 0, right_), std::clamp(next.y, 0, bottom_), next.button};
    Current().program.TookInput();
    return Status::Success;
}

Status Mouse::SetRange(int32_t left, int32_t top, int32_t width, int32_t height) {
    // The far edge is inclusive: left 0 and width 1024 let x reach 1023. The near edge stays 0
    // whatever left and top are.
    right_ = left + width - 1;
    bottom_ = top + height - 1;
    return Status::Success;
}

Status Mouse::Resume() {
    paused = false;
    return Status::Success;
}

Status Mouse::Pause() {
    paused = true;
    return Status::Success;
}

Status Mouse::Stop() {
    stopped = true;
    return Status::Success;
}

Status Mouse::GetPosition(int32_t* x, int32_t* y) {
    *x = current_.x;
    *y = current_.y;
    return Status::Success;
}

Status Mouse::GetButton(MouseButton* button) {
    *button = current_.button;
    return Status::Success;
}

Status Mouse::SetReportMode(uint32_t) {
    // Only this call lifts a stop; Resume clears just the pause.
    stopped = false;
    return Status::Success;
}

Status Mouse::SetCursorMode(uint32_t mode) {
    cursorMode = mode;
    return Status::Success;
}

}  // namespace ovani::fake
