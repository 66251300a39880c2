#include "setupui/session/pointer_device.h"

#include "platform/base/protocols.h"
#include "setupui/session/features.h"

namespace ovani {

PointerDevice::PointerDevice(BoardMouseProtocol& mouse, int screenWidth, int screenHeight) : mouse_(mouse) {
    mouse_.SetRange(&mouse_, 0, 0, screenWidth, screenHeight);
    mouse_.SetReportMode(&mouse_, BoardMouseProtocol::kReportModeSetup);
    mouse_.SetCursorMode(&mouse_, BoardMouseProtocol::kCursorModeSetup);
    mouse_.Poll(&mouse_);
    mouse_.GetPosition(&mouse_, &last_.x, &last_.y);
    mouse_.GetButton(&mouse_, &last_.button);
}

PointerDevice::~PointerDevice() { mouse_.Stop(&mouse_); }

Status PointerDevice::GetState(PointerState& state) {
    Report report;
    mouse_.Poll(&mouse_);
    mouse_.GetPosition(&mouse_, &report.x, &report.y);
    // The on-screen keyboard reads the buttons itself. A button that went down on it is not a press of the page's
    // when the pointer leaves the keyboard before the button comes up.
    MouseButton button = MouseButton::None;
    mouse_.GetButton(&mouse_, &button);
    if (Features().routeKeyboardPointer(report.x, report.y)) {
        keyboardHoldsButton_ = button != MouseButton::None;
    } else {
        keyboardHoldsButton_ = keyboardHoldsButton_ && button != MouseButton::None;
        if (!keyboardHoldsButton_) report.button = button;
        if (report == last_) return Status::NotReady;
    }
    last_ = report;
    state = {.x = report.x,
             .y = report.y,
             .primary = report.button == MouseButton::Primary,
             .secondary = report.button == MouseButton::Secondary,
             .third = report.button == MouseButton::Third,
             .scrollUp = report.button == MouseButton::WheelUp,
             .scrollDown = report.button == MouseButton::WheelDown};
    return Status::Success;
}

PointerPause::PointerPause() : mouse_(LocateProtocol<BoardMouseProtocol>()) {
    if (!mouse_) return;
    mouse_->Pause(mouse_);
    mouse_->Stop(mouse_);
}

PointerPause::~PointerPause() {
    if (!mouse_) return;
    mouse_->SetReportMode(mouse_, BoardMouseProtocol::kReportModeSetup);
    mouse_->Resume(mouse_);
}

bool IsPointerBusy() {
    BoardMouseProtocol* mouse = LocateProtocol<BoardMouseProtocol>();
    return mouse && mouse->IsBusy(mouse);
}

}  // namespace ovani
