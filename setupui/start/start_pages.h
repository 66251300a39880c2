// The Start page, five large tiles that the user can drag into another order, which `FPLayoutOrder` keeps, and the
// Boot Order page, which shows the options of `BootOrder` as tiles in the same way. Confirmations lead back to them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/bytes.h"

namespace ovani {

struct SetupFeatures;

void BindStartPages(SetupFeatures& features);

/// The tiles by their positions in the Start page's table.
inline constexpr uint16_t kFirstTile = 5;
inline constexpr uint16_t kTileCount = 5;

/// The order of the tiles as stored. What names no tile, or a tile named before, ends the stored order there; the
/// other tiles follow in the table's order. Anything but ten bytes is the table's order.
std::vector<uint16_t> ParseTileOrder(ByteSpan stored);

}  // namespace ovani
