// The board's absolute pointer. The graphical setup does not start without it.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Any other code also means no button.
enum class MouseButton : int32_t { None = 0, Secondary = 1, Third = 4, Primary = 6, WheelUp = 7, WheelDown = 10 };

struct BoardMouseProtocol {
    static constexpr Guid kGuid = MakeGuid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");

    static constexpr uint32_t kReportModeSetup = 3;
    static constexpr uint32_t kCursorModeOff = 0;
    static constexpr uint32_t kCursorModeSetup = 2;

    efi::UnusedMember reserved0;
    /// Refreshes what `GetPosition` and `GetButton` report.
    Status (*Poll)(BoardMouseProtocol* self);
    Status (*SetRange)(BoardMouseProtocol* self, int32_t left, int32_t top, int32_t width, int32_t height);
    Status (*Resume)(BoardMouseProtocol* self);
    Status (*Pause)(BoardMouseProtocol* self);
    efi::UnusedMember reserved5;
    Status (*GetPosition)(BoardMouseProtocol* self, int32_t* x, int32_t* y);
    efi::UnusedMember reserved7;
    /// Also starts the reports, at first and after `Stop`.
    Status (*SetReportMode)(BoardMouseProtocol* self, uint32_t mode);
    Status (*GetButton)(BoardMouseProtocol* self, MouseButton* button);
    efi::UnusedMember reserved10[2];
    Status (*Stop)(BoardMouseProtocol* self);
    efi::UnusedMember reserved13[3];
    Status (*SetCursorMode)(BoardMouseProtocol* self, uint32_t mode);
    efi::UnusedMember reserved17[2];
    /// While true, live read-outs are not refreshed.
    bool (*IsBusy)(BoardMouseProtocol* self);
    /// Called at the end of every pass of the main loop.
    void (*Idle)(BoardMouseProtocol* self);
};
static_assert(offsetof(BoardMouseProtocol, GetButton) == 9 * 8 && offsetof(BoardMouseProtocol, Idle) == 20 * 8);

}  // namespace ovani
