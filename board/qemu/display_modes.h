// Setup takes the first mode that is 1024 pixels wide. OVMF lists 1024x600 before 1024x768, so the board puts
// 1024x768 in that place too.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

void PreferDesignResolution();

}  // namespace ovani::board
