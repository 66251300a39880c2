// Numbers as the text-mode controls read and show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovani {

enum class NumberBase : uint8_t { Decimal = 10, Hexadecimal = 16, SignedDecimal = 32 };

/// The value of the leading digits, 0 when there are none; a signed number comes in two's complement. A number too
/// large for 64 bits saturates, so that a range check still refuses it.
uint64_t TextToNumber(std::u16string_view text, NumberBase base);

/// At least two decimal digits.
std::u16string FormatTwoDigits(unsigned value);

}  // namespace ovani
