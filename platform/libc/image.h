// What each firmware image supplies to the start-up code.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Runs once the base library is ready and the global objects are constructed.
/// When it fails they are destroyed again, since the firmware then unloads the image.
Status ImageMain();

}  // namespace ovani
