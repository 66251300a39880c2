// EDID Active: the description of the monitor that a graphics output drives.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct EdidActiveProtocol {
    static constexpr Guid kGuid = MakeGuid("BD8C1056-9F36-44EC-92A8-A6337F817986");

    uint32_t sizeOfEdid;
    uint8_t* edid;
};

}  // namespace efi
