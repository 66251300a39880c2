// Reads the `Boot####` and `Driver####` variables into BootOptions() and DriverOptions(). An operating system can
// write anything there, so an option that is malformed is passed over, and left as it is.
#pragma once

#include "engine/boot_order/load_options.h"

namespace ovani {

/// Fills both lists and the hot keys, and mends the stored orders. When the variable store cannot be read completely,
/// the lists get what can be had, the orders stay untouched and the failure is returned.
Status EnumerateLoadOptions();

}  // namespace ovani
