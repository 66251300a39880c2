// Asks the driver that manages a controller for the controller's name.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

namespace ovani {

/// The English name of `controller`, or of its `child` when one is given.
std::optional<std::u16string> GetControllerName(efi::Handle controller, efi::Handle child = nullptr);

}  // namespace ovani
