// The names under which menus show the devices of the Legacy BIOS.
#pragma once

#include <string>

#include "engine/boot_order/legacy_groups.h"

namespace ovani {

/// The device's own description, or else its connection and type; then its size. The index is one of the table.
std::u16string GetLegacyDeviceName(const BbsInfo& bbs, uint16_t bbsIndex);

}  // namespace ovani
