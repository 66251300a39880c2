// What has been asked of this POST, by keys, by variables or by the platform.
#pragma once

#include <string_view>

#include "platform/base/events.h"
#include "platform/uefi/types.h"

namespace ovani {

inline constexpr std::u16string_view kBootFlowName = u"BootFlow";
inline constexpr Guid kBootFlowGuid = MakeGuid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");

/// A row of the boot-flow table. Values other than these come from the platform and find no row.
enum class BootFlow : uint32_t {
    Normal = 0,
    RemovableThenShell = 1,
    SecurityPage = 2,
    BootToSetup = 4,  // the operating system asked for it through OsIndications
    NoWait = 5,
    BootMenu = 6,
    PostOnly = 7,  // the platform does the boot itself
    HealthPage = 9,
    HotKeyOption = 0xA,
    OemLogo = 0xB,
    Recovery = 0x1005,
    FlashUpdate = 0xA001,
    FlashUpdateAgain = 0xA002,
};

struct PostFlowState {
    BootFlow bootFlowRequest = BootFlow::Normal;
    bool enterSetupRequest = false;
    bool stayInSetup = false;       // nothing may be booted from setup
    size_t chosenBootPosition = 0;  // in a boot popup
    bool postMessagesEnabled = true;
    bool setupFromPost = false;
    size_t nesting = 0;       // of RunPostFlow
    Event pendingSetupTimer;  // armed by the graphical setup; closed before a boot
    uint8_t messageAttribute = 0x07;
};

inline PostFlowState& PostFlow() {
    static PostFlowState state;
    return state;
}

}  // namespace ovani
