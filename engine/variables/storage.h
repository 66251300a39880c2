// Where a variable lives: in NVRAM, or with the driver that owns its form set.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Empty when the variable is absent, or lives only in the cache.
Bytes ReadFromStorage(uint32_t index);
/// Does nothing for a variable that is never written.
[[nodiscard]] Status WriteToStorage(uint32_t index, ByteSpan data);

/// What a write means for a save. A refusal loses nothing, and so is no failure, when a read-only store already holds
/// these bytes or when the owner keeps no store behind its form and has had every edit in a callback.
[[nodiscard]] Status SaveOutcome(uint32_t index, ByteSpan data, Status writeStatus);

/// For work that goes on after a failure and reports the first at its end.
class FirstFailure {
public:
    /// Whether the step succeeded.
    bool Note(Status status) {
        if (Failed(status) && Succeeded(first_)) first_ = status;
        return Succeeded(status);
    }
    [[nodiscard]] Status Result() const { return first_; }

private:
    Status first_ = Status::Success;
};

}  // namespace ovani
