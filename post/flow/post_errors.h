// The platform's POST errors: its report of what went wrong during POST, and its check of whether the user must see
// setup because of it.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// The platform's record of POST errors, with its calls.
struct PostErrorReportProtocol {
    static constexpr Guid kGuid = MakeGuid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");
    /// What `AskForSetup` answers when the user chose to enter setup.
    static constexpr uint64_t kEnterSetup = 0x88000001;

    uint8_t reserved0;
    uint8_t errorShown;  // 1: an error waits for the user
    uint8_t errorPending;
    uint8_t reserved3[5];
    uint64_t (*AskForSetup)(uint8_t* enterSetup);
    void* reserved10;
    void* reserved18;
    Status (*Report)();
};
static_assert(offsetof(PostErrorReportProtocol, AskForSetup) == 0x08 &&
              offsetof(PostErrorReportProtocol, Report) == 0x20);

struct PostErrorCheckProtocol {
    static constexpr Guid kGuid = MakeGuid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");
    Status (*Check)(PostErrorReportProtocol* report);
};

/// After the CMOS check of the POST flow, when both protocols are there: reports the errors and may ask for setup.
void HandlePostErrors();

}  // namespace ovani
