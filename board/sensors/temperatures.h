// The simulated temperatures, which wander slowly as the machine's clock runs.
#pragma once

#include <cstdint>

namespace ovani::board {

/// In tenths of a degree Celsius.
int32_t ProcessorTemperature();
int32_t MotherboardTemperature();

}  // namespace ovani::board
