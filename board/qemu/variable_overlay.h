// Keeps the global variables that OVMF will not let a setup program keep.
//
// OVMF write-protects some, sets others back at every boot, and refuses names that UEFI does not define. Until
// ExitBootServices the variable services are wrapped, and these variables live under a vendor GUID of the board.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

void InstallVariableOverlay();

}  // namespace ovani::board
