// What has been asked of this POST, by keys, by variables or by the platform.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr std::u16string_view kBootFlowName = u"BootFlow";
inline constexpr Guid kBootFlowGuid = MakeGuid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");

enum class BootFlow : uint32_t {
    Normal = 0,
    PostOnly = 7,  // the platform does the boot itself
};

struct PostFlowState {
    BootFlow bootFlowRequest = BootFlow::Normal;
    bool enterSetupRequest = false;
    bool stayInSetup = false;       // nothing may be booted from setup
    size_t chosenBootPosition = 0;  // in a boot popup
};

inline PostFlowState& PostFlow() {
    static PostFlowState state;
    return state;
}

}  // namespace ovani
