// Where a variable lives: in NVRAM, or with the driver that owns its form set.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Empty when the variable is absent.
Bytes ReadFromStorage(uint32_t index);
/// Does nothing for a variable that is never written.
[[nodiscard]] Status WriteToStorage(uint32_t index, ByteSpan data);

/// Whether a write that ended with `status` leaves something unsaved. It does not when a read-only store already
/// holds these bytes, or when the owner keeps no store behind its form.
bool WriteLostData(uint32_t index, ByteSpan data, Status status);

}  // namespace ovani
