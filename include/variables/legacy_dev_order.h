// The user's order of the legacy devices: for each legacy boot option a group of its BBS device type (32 bits), the
// length of the rest (16 bits, counting itself) and a 16-bit entry for each device.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr std::u16string_view kLegacyDevOrderName = u"LegacyDevOrder";
inline constexpr Guid kLegacyDevOrderGuid = MakeGuid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

}  // namespace ovani
