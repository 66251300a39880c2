// Deleting a boot or driver option in setup. Like any other edit it takes effect with the save.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Tells the user when it is done. Unsupported for a legacy option, which belongs to the platform.
Status DeleteBootOptionAction(uint16_t number);
Status DeleteDriverOptionAction(uint16_t number);

}  // namespace ovani
