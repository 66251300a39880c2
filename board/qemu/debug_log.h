// Sends the debug text and status codes of boot-service drivers to QEMU's debug console.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

Status StartDebugLog();

}  // namespace ovani::board
