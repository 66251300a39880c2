// The board's flash chip: a small drive that holds a firmware volume.
#pragma once

#include "platform/uefi/block_io.h"

namespace ovani::board {

/// Null when the machine has none.
efi::BlockIoProtocol* FindRomDrive();

/// Reads the volume and offers its files.
[[nodiscard]] Status LoadRom();
/// Starts the drivers in it.
[[nodiscard]] Status DispatchRom();

}  // namespace ovani::board
