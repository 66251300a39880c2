// Writes the defaults that the control records carry into a variable cache.
#pragma once

#include <cstdint>

#include "engine/forms/records.h"
#include "platform/uefi/types.h"

namespace ovani {

class VariableCache;

/// The stored values with the defaults of every live question over them, direct NVRAM variables excepted.
/// `defaultId` is kStandardDefaultId or kManufacturingDefaultId.
[[nodiscard]] Status BuildDefaultsFromControls(VariableCache& cache, uint16_t defaultId);

/// What a reset button does: every question on the button's page takes its default of that store.
[[nodiscard]] Status LoadPageDefaults(const ControlRecord& button, uint16_t defaultId);

}  // namespace ovani
