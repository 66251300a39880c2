// The root page, which holds one REF for each top-level page or form set.
#pragma once

#include "engine/forms/tables.h"

namespace ovani {

/// Adds a REF to `destination`, or revives one whose form set was removed.
ControlRecord& AddRootRef(EngineTables& tables, efi::HiiHandle handle, PageIndex destination);
void RemoveRootRefs(EngineTables& tables, efi::HiiHandle handle);

/// Gives a REF that stands in no package an opcode of its own.
void SynthesizeRefOpcode(ControlRecord& ref, StringId prompt, StringId help);

}  // namespace ovani
