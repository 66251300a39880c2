// What the board's other firmware tells the setup about the processor, the memory and the chipset: the platform data,
// the processor's name, the modules in the DIMM slots and their overclocking profiles, the adjustable rails, the
// embedded controller's registers and where the chipset sits.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

[[nodiscard]] Status InstallPlatformInformation();

}  // namespace ovani::board
