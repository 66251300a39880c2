// The simulated fan controller. Each of the three headers follows the curve that its registers hold; the duty that it
// gives a fan at a temperature is what the fan sensors turn into a speed.
//
// Bank 0, per header n from 0, at 0x60 + 8n: control (bit 7 clear: the fan stops below the start temperature), start
// temperature, full-speed temperature, start duty, slope (bits 0 to 6, in eighths of a duty step per degree).
// Bank 2, at 0x10 + 16n: the temperature from which the slope changes, and at 0x11 + 16n the change (bit 7 enables
// it; bits 0 to 6 are a signed number of eighths).
#pragma once

#include <array>
#include <cstdint>

#include "platform/uefi/types.h"

namespace ovani::board {

inline constexpr size_t kFanHeaders = 3;

/// 0 to 255 for the temperature in degrees.
uint8_t FanDuty(size_t header, int temperature);

/// Gives every header the curve that the board starts with, before any setting was programmed.
void ResetFanController();

/// Every register of the controller, to put back after a measurement.
using FanControllerRegisters = std::array<std::array<uint8_t, 256>, 3>;
FanControllerRegisters SaveFanController();
void RestoreFanController(const FanControllerRegisters& saved);

/// Runs the header at one duty whatever the temperature, until its registers are programmed again.
void HoldFanDuty(size_t header, uint8_t duty);

/// A chassis header's board pin selects DC; the processor's header always drives by PWM.
bool IsDcDriven(size_t header);

[[nodiscard]] Status InstallFanController();

}  // namespace ovani::board
