// The simulated sensors: temperatures that wander slowly as the machine's clock runs, supply rails a little off their
// nominal value, and fans whose speed follows the duty that the fan controller gives them.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani::board {

/// In tenths of a degree Celsius.
int32_t ProcessorTemperature();
int32_t MotherboardTemperature();

[[nodiscard]] Status InstallSensors();

}  // namespace ovani::board
