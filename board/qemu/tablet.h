// The board mouse protocol over QEMU's USB tablet. Without a tablet the pointer just stays where it is.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

Status InstallTablet();

}  // namespace ovani::board
