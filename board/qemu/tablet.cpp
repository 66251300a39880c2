#include "board/qemu/tablet.h"

#include <deque>

#include "include/protocols/board_mouse.h"
#include "platform/base/bytes.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/uefi/usb_io.h"

namespace ovani::board {
namespace {

constexpr uint16_t kQemuVendorId = 0x0627;
constexpr uint8_t kHidClass = 3;
constexpr uint8_t kNoBootProtocol = 0;  // which tells the tablet from QEMU's keyboard and mouse
constexpr uint8_t kReportEndpoint = 0x81;
constexpr size_t kPollingMilliseconds = 10;
constexpr int32_t kAxisRange = 32768;
constexpr size_t kMaxWaitingReports = 64;

struct Report {
    uint8_t buttons = 0;
    uint16_t x = kAxisRange / 2;
    uint16_t y = kAxisRange / 2;
    int8_t wheel = 0;

    MouseButton Button() const {
        if (wheel != 0) return wheel > 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
        if (buttons & 1) return MouseButton::Primary;
        if (buttons & 2) return MouseButton::Secondary;
        return buttons & 4 ? MouseButton::Third : MouseButton::None;
    }
} __attribute__((packed));

struct Range {
    int32_t left, top, width, height;
};

/// Reports wait for `Poll`, so that no click is lost during a long repaint. Mere movements are merged.
std::deque<Report> waiting;
Report current;
Range range;
bool reporting;

bool EndsWithMovement(const Report& next) {
    if (waiting.empty()) return false;
    const Report& before = waiting.size() > 1 ? waiting[waiting.size() - 2] : current;
    return waiting.back().wheel == 0 && waiting.back().buttons == before.buttons && next.buttons == before.buttons;
}

Status OnReport(void* data, size_t size, void*, uint32_t result) {
    const auto report = ReadAt<Report>(AsBytes(data, data ? size : 0));
    if (result != 0 || !report || !reporting) return Status::Success;
    const RaisedTpl raised(efi::Tpl::Notify);
    if (EndsWithMovement(*report) || waiting.size() == kMaxWaitingReports) waiting.pop_back();
    waiting.push_back(*report);
    return Status::Success;
}

Status Poll(BoardMouseProtocol*) {
    const RaisedTpl raised(efi::Tpl::Notify);
    if (current.wheel != 0) {
        current.wheel = 0;  // each notch is a press and a release
    } else if (!waiting.empty()) {
        current = waiting.front();
        waiting.pop_front();
    }
    return Status::Success;
}

Status SetReporting(bool on) {
    const RaisedTpl raised(efi::Tpl::Notify);
    reporting = on;
    waiting.clear();
    current = {.x = current.x, .y = current.y};
    return Status::Success;
}

Status SetRange(BoardMouseProtocol*, int32_t left, int32_t top, int32_t width, int32_t height) {
    range = {left, top, width, height};
    return Status::Success;
}

Status GetPosition(BoardMouseProtocol*, int32_t* x, int32_t* y) {
    *x = range.left + current.x % kAxisRange * range.width / kAxisRange;
    *y = range.top + current.y % kAxisRange * range.height / kAxisRange;
    return Status::Success;
}

Status GetButton(BoardMouseProtocol*, MouseButton* button) {
    *button = current.Button();
    return Status::Success;
}

/// Input arrives with the timer interrupt, so there is nothing to miss by sleeping until the next one.
void Idle(BoardMouseProtocol*) {
    if (waiting.empty() && CurrentTpl() == efi::Tpl::Application) asm volatile("hlt");
}

BoardMouseProtocol mouse{
    .Poll = Poll,
    .SetRange = SetRange,
    .Resume = [](BoardMouseProtocol*) { return SetReporting(true); },
    .Pause = [](BoardMouseProtocol*) { return SetReporting(false); },
    .GetPosition = GetPosition,
    .SetReportMode = [](BoardMouseProtocol*, uint32_t) { return SetReporting(true); },
    .GetButton = GetButton,
    .Stop = [](BoardMouseProtocol*) { return SetReporting(false); },
    .SetCursorMode = [](BoardMouseProtocol*, uint32_t) { return Status::Success; },  // it draws no cursor of its own
    .IsBusy = [](BoardMouseProtocol*) { return false; },
    .Idle = Idle,
};

bool IsTablet(efi::UsbIoProtocol& usb) {
    efi::UsbDeviceDescriptor device{};
    efi::UsbInterfaceDescriptor interface {};
    usb.UsbGetDeviceDescriptor(&usb, &device);
    usb.UsbGetInterfaceDescriptor(&usb, &interface);
    return device.idVendor == kQemuVendorId && interface.interfaceClass == kHidClass &&
           interface.interfaceProtocol == kNoBootProtocol;
}

}  // namespace

Status InstallTablet() {
    for (efi::Handle handle : HandlesWith<efi::UsbIoProtocol>()) {
        auto* usb = ProtocolOn<efi::UsbIoProtocol>(handle);
        if (IsTablet(*usb))
            usb->UsbAsyncInterruptTransfer(usb, kReportEndpoint, true, kPollingMilliseconds, sizeof(Report), OnReport,
                                           nullptr);
    }
    return InstallProtocol(mouse);
}

}  // namespace ovani::board
