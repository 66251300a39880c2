// The engine's broadcast to other drivers.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

/// Wakes every driver that registered a protocol notification for `event`.
void SignalGuidEvent(const Guid& event);

}  // namespace ovani
