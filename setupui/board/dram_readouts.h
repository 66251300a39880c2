// What the memory controller actually runs with, beside the DRAM timing and rail questions of the Advanced pages. A
// row is known by the prompt string of its question: a timing gets one read-out per channel, a rail one read-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/uefi/hii.h"

namespace ovani {

inline constexpr uint8_t kVoltageReadout = 255;

/// The processor generation, from the board's status register; none without the register protocol.
std::optional<uint8_t> ReadChipsetStatusNibble();

/// 1 for a timing (read-outs 0 and 1, channels A and B), kVoltageReadout for a rail, none for another prompt.
std::optional<uint8_t> IsDramTimingItem(efi::StringId prompt);

/// Empty for a channel without modules.
std::u16string FormatDramTimingItem(efi::StringId prompt, uint8_t selector);

}  // namespace ovani
