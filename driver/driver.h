// Wires the layers of the driver together and starts it. The image's entry point and the system tests both come here.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

[[nodiscard]] Status StartDriver(efi::Handle image);

}  // namespace ovani
