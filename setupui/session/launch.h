// Starting other programs from inside setup, and getting the screen back when they return.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/uefi/types.h"

namespace ovani {

/// Runs `launch` with the pointer paused, then restores the video mode and has the screen drawn again.
Status RunWithScreenSaved(const std::function<Status()>& launch);

/// The same, and then refreshes and shows the current page.
Status LaunchFromSetup(const std::function<Status()>& launch);

/// Boots the entry at this position of the boot menu.
Status BootEntryFromSetup(size_t position);

}  // namespace ovani
