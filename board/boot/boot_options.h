// The board's part of booting: it makes a `Boot####` option for everything bootable that it finds. The setup driver
// does the rest, and the order is the user's.
#pragma once

#include <functional>

#include "platform/base/load_option.h"

namespace ovani::board {

/// Adds an option for each file system with a boot file that no option leads to yet, fixed disks first, and takes away
/// the options that it added earlier for drives that are gone.
void RefreshBootOptions();

/// Under the lowest free number, which goes to the end of `BootOrder`.
std::optional<uint16_t> AddBootOption(const LoadOption& option);

/// Deletes the matching options, and their places in `BootOrder`.
void RemoveBootOptions(const std::function<bool(const LoadOption&)>& matches);

}  // namespace ovani::board
