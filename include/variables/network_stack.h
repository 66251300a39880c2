// `NetworkStackVar`: the switches of the platform's network stack.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct NetworkStackVariable {
    static constexpr char16_t kName[] = u"NetworkStackVar";
    static constexpr Guid kGuid = MakeGuid("D1405D16-7AFC-4695-BB12-41459D3695A2");
    static constexpr uint32_t kAttributes = efi::kVariableNvBsRt;

    uint8_t enabled;
    uint8_t ipv4Pxe;
    uint8_t ipv6Pxe;
    uint8_t pxeWaitSeconds;
    uint8_t reserved[4];
};
static_assert(sizeof(NetworkStackVariable) == 8);

}  // namespace ovani
