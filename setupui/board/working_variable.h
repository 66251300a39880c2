// The board's variables as the engine holds them while setup runs: reads see what is being edited, and a write is an
// edit that is saved, discarded and reset with all others.
#pragma once

#include <optional>

#include "engine/forms/tables.h"
#include "engine/variables/cache.h"
#include "platform/base/bytes.h"

namespace ovani {

/// None when the engine does not know the variable or holds less of it than a `T`.
template <typename T>
std::optional<T> ReadWorkingVariable() {
    const auto index = Tables().FindVariable(T::kName, T::kGuid);
    if (!index || WorkingCache().View(*index).size() < sizeof(T)) return std::nullopt;
    return ReadAt<T>(WorkingCache().View(*index));
}

/// False when the variable is not there to be written.
template <typename T>
bool WriteWorkingVariable(const T& value) {
    const auto index = Tables().FindVariable(T::kName, T::kGuid);
    if (!index || WorkingCache().View(*index).size() < sizeof(T)) return false;
    return Succeeded(VariableFieldUpdate(*index, 0, BytesOf(value)));
}

}  // namespace ovani
