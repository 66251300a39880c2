// IP4 Config on every adapter that has IP4 Config2: OVMF has only the newer protocol, and the firmware's fixed-address
// update looks for the older one to know which adapters can be given an address.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

Status InstallIp4Config();

}  // namespace ovani::board
