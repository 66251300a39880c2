// The board's strap for the flash-update and recovery boot modes. On this machine it is a QEMU firmware
// configuration file, "opt/ovani/boot-mode" ("flash-update" or "recovery"); in flash-update mode the file
// "opt/ovani/capsule" is the capsule that the platform hands over, as after an update capsule from the system.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

/// Before the ROM is dispatched: puts the strap's mode into the hand-off list, and the capsule with it.
void ApplyBootModeStrap();

}  // namespace ovani::board
