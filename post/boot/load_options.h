// Reads the `Boot####` and `Driver####` variables into BootOptions() and DriverOptions(). An operating system can
// write anything there, so an option that is malformed is passed over, and left as it is.
#pragma once

#include "engine/boot_order/load_options.h"

namespace ovani {

/// Fills both lists and the hot keys, and mends the stored orders. When the variable store cannot be read completely,
/// the lists get what can be had, the orders stay untouched and the failure is returned.
Status EnumerateLoadOptions();

std::optional<LoadOptionEntry> ParseLoadOption(uint16_t number, ByteSpan variable);

/// The number in a name such as "Boot000A": `prefix` and exactly four hexadecimal digits, all in either case.
std::optional<uint16_t> ParseOptionNumber(std::u16string_view name, std::u16string_view prefix);

}  // namespace ovani
