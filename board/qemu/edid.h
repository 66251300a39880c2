// OVMF describes no monitor. The board gives each display the description of a monitor whose preferred mode is the
// setup's design size, 1024 x 768, so that the POST logo is drawn in that mode.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

Status InstallEdid();

}  // namespace ovani::board
