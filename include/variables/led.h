// `SetupLedData`: whether the board's lighting is on.
#pragma once

#include "include/variables/setup.h"

namespace ovani {

struct SetupLedData {
    static constexpr char16_t kName[] = u"SetupLedData";
    static constexpr Guid kGuid = kSetupVariableGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    uint8_t mode;  // 0 off, 1 on
    uint8_t reserved[2];
    uint8_t modeCopy;  // always equal to `mode`
};
static_assert(sizeof(SetupLedData) == 4);

}  // namespace ovani
