// The simulated fan controller. Each of the three headers follows the curve that its registers hold; the duty that it
// gives a fan at a temperature is what the fan sensors turn into a speed.
//
// Bank 0, per header n from 0, at 0x60 + 8n: control (bit 7 clear: the fan stops below the start temperature), start
// temperature, full-speed temperature, start duty, slope (bits 0 to 6, in eighths of a duty step per degree).
// Bank 2, at 0x10 + 16n: the temperature from which the slope changes, and at 0x11 + 16n the change (bit 7 enables
// it; bits 0 to 6 are a signed number of eighths).
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani::board {

inline constexpr size_t kFanHeaders = 3;

/// 0 to 255 for the temperature in degrees.
uint8_t FanDuty(size_t header, int temperature);

/// Gives every header the curve that the board starts with, before any setting was programmed.
void ResetFanController();

[[nodiscard]] Status InstallFanController();

}  // namespace ovani::board
