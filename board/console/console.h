// Console Control, and the key-code input protocol on top of the platform's Simple Text Input Ex.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

Status InstallConsoleServices();

}  // namespace ovani::board
