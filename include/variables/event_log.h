// `BiosEventLog`: what the last Save & reset changed, as terminated UCS-2 lines of which the first is a time stamp.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

/// Also the vendor of the favourites.
inline constexpr Guid kSetupHistoryGuid = MakeGuid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

struct BiosEventLog {
    static constexpr char16_t kName[] = u"BiosEventLog";
    static constexpr Guid kGuid = kSetupHistoryGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;
};

}  // namespace ovani
