// The POST flow from the sign-on to the boot: the wait for hot keys, the boot flow, setup, BootNext and BootOrder.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr uint16_t kDefaultBootTimeout = 10;  // seconds, when no timeout is stored

/// Slot 0 of the POST services. Does not return once an operating system starts.
Status RunPostFlow();
/// How many calls of RunPostFlow are running.
size_t PostFlowNesting();

/// Boot timeout in seconds to tenths of a second: 0xFFFF waits for a key, and the longest wait is 0xFFFE.
uint16_t TimeoutInTenths(uint16_t seconds);

/// Hook 0xFFFF000F: lets the processor rest until a key comes or a tenth of a second has passed.
void WaitForKeyOrTick();

}  // namespace ovani
