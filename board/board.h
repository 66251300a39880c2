// All of the reference board that does not depend on the machine under it.
#pragma once

#include "platform/hardware/hardware.h"

namespace ovani::board {

/// Publishes the board's protocols, forms, variables and boot options. It comes after the ROM's files are readable and
/// before the driver starts. `machine` gives the simulated registers their clock and their halt.
[[nodiscard]] Status InstallBoard(Hardware& machine);

}  // namespace ovani::board
