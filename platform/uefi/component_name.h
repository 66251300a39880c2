// Component Name: what a driver calls itself and the controllers it manages. The names stay the driver's.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

/// The first version of the protocol, which has the same members and three-letter language codes.
inline constexpr Guid kComponentName1Guid = MakeGuid("107A772C-D5E1-11D4-9A46-0090273FC14D");

struct ComponentName2Protocol {
    static constexpr Guid kGuid = MakeGuid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");

    Status (*GetDriverName)(ComponentName2Protocol* self, const char* language, const char16_t** name);
    Status (*GetControllerName)(ComponentName2Protocol* self, Handle controller, Handle child, const char* language,
                                const char16_t** name);
    const char* supportedLanguages;
};

}  // namespace efi
