// `EnterPellUpdate`: asks for the flash utility at the next start, as after a reset that an update needed.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

struct UpdateRequest {
    static constexpr char16_t kName[] = u"EnterPellUpdate";
    static constexpr Guid kGuid = MakeGuid("96569704-FCF8-4D11-9972-95C0E1FF65B7");
    /// The variable is one byte.
    static constexpr uint8_t kRequested = 1;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;
};

}  // namespace ovani
