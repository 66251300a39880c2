// Turns the edit copies of the orders back into the variables that the boot manager and the operating system read.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Saves one of the three order variables with all that belongs to it: the options' active bits, deletions and
/// `DisabledDevs`. A failure does not stop it; the first one is returned.
[[nodiscard]] Status SaveOrder(uint32_t variable);

/// Brings back the options that were deleted since the last save.
void RestoreDeletedOptions();

}  // namespace ovani
