// The board's mouse, as the toolkit reads it.
#pragma once

#include "gui/core/application.h"
#include "include/protocols/board_mouse.h"

namespace ovani {

/// The mouse reports for as long as this object lives.
class PointerDevice final : public PointerSource {
public:
    PointerDevice(BoardMouseProtocol& mouse, int screenWidth, int screenHeight);
    PointerDevice(const PointerDevice&) = delete;
    PointerDevice& operator=(const PointerDevice&) = delete;
    ~PointerDevice();

    Status GetState(PointerState& state) override;
    void Idle() override { mouse_.Idle(&mouse_); }

private:
    struct Report {
        int32_t x = 0;
        int32_t y = 0;
        MouseButton button = MouseButton::None;

        bool operator==(const Report&) const = default;
    };

    BoardMouseProtocol& mouse_;
    Report last_;
    bool keyboardHoldsButton_ = false;  // pressed on the on-screen keyboard, and not yet released
};

/// No input flows for the length of a scope in which another program runs.
class PointerPause {
public:
    PointerPause();
    PointerPause(const PointerPause&) = delete;
    PointerPause& operator=(const PointerPause&) = delete;
    ~PointerPause();

private:
    BoardMouseProtocol* mouse_;
};

/// While the mouse is busy, live read-outs are not refreshed.
bool IsPointerBusy();

}  // namespace ovani
