// The standard and manufacturing defaults: the stored values, under the defaults of the forms, under the platform's
// default images.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

struct PageRecord;

/// Fills `StandardDefaults` and `ManufacturingDefaults`, and notes the language that a discard goes back to.
[[nodiscard]] Status BuildDefaults();

/// Adds the defaults of a page that came at run time. Variables from `oldVariableCount` on came with it.
void PageDefaultsApply(const PageRecord& page, size_t oldVariableCount);

/// First boot: loads the form sets and the cache, and creates the password variable.
[[nodiscard]] Status InitSetupVariables();

/// The language code, with its terminator, as of `BuildDefaults` or of the last save. A discard goes back to it.
Bytes& SavedLanguage();

}  // namespace ovani
