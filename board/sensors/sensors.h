// The simulated sensors: temperatures that wander slowly as the machine's clock runs, supply rails a little off their
// nominal value, and fans whose speed follows the duty that the fan controller gives them.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani::board {

/// In tenths of a degree Celsius.
int32_t ProcessorTemperature();
int32_t MotherboardTemperature();

/// What the fan on a header turns at now; 0 when its duty is too low for it to start.
int32_t FanRpm(size_t header);

/// The sensors, the fan controller, and the calibration that setup's Optimize All asks for.
[[nodiscard]] Status InstallSensors();

}  // namespace ovani::board
