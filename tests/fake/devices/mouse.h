// The board mouse: each poll takes the next of the states that the test has queued.
#pragma once

#include <deque>

#include "include/protocols/board_mouse.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    MouseButton button = MouseButton::None;
};

class Mouse {
public:
    Mouse();

    void Queue(MouseState state) { queued_.push_back(state); }
    bool HasPendingInput() const { return !queued_.empty(); }
    /// The state once all queued ones are taken.
    MouseState Last() const { return queued_.empty() ? current_ : queued_.back(); }

    bool busy = false;
    /// While the driver has it paused or stopped, what is queued is lost.
    bool paused = false;
    bool stopped = false;
    uint32_t cursorMode = BoardMouseProtocol::kCursorModeOff;

    Bound<BoardMouseProtocol, Mouse> protocol{this};

private:
    Status Poll();
    Status SetRange(int32_t left, int32_t top, int32_t width, int32_t height);
    Status Resume();
    Status Pause();
    Status Stop();
    Status GetPosition(int32_t* x, int32_t* y);
    Status GetButton(MouseButton* button);
    Status SetReportMode(uint32_t mode);
    Status SetCursorMode(uint32_t mode);
    bool IsBusy() { return busy; }

    std::deque<MouseState> queued_;
    MouseState current_;
    int32_t right_ = INT32_MAX;
    int32_t bottom_ = INT32_MAX;
};

}  // namespace ovani::fake
