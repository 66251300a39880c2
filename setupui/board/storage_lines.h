// The "SATA Information" lines of the easy mode: what is attached to the board's six SATA ports and its M.2 socket.
// The lines are worked out once, from the Disk Info handles, the PCI path of each drive, the processor and two board
// pins, and name each drive's model and capacity from its IDENTIFY data. The wiring tables are this board's.
#pragma once

#include <span>
#include <string>

#include "platform/base/device_path.h"

namespace ovani {

/// Lines 0 to 5 are the ports SATA6G_1 to SATA6G_6, line 6 the M.2 socket.
inline constexpr size_t kStorageLineCount = 7;

void BuildStorageLines();

/// Empty before the first BuildStorageLines, and for a line beyond the last.
std::u16string_view GetStorageLine(size_t line);

/// A SATA or NVMe controller on a card of its own, rather than the chipset's controller, by its configuration space.
bool IsAddOnStorageController(const DevicePath& path);

/// The line of a disk from its IDENTIFY words: "%a (%d.%dGB)", or "%a ATAPI".
std::u16string DescribeDrive(std::span<const uint16_t, 256> identify);

}  // namespace ovani
