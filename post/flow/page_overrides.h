// The board's own placing of pages once the forms are parsed: its tabs stand under the root, and the main form set's
// root form, which is never shown, stays off the tab bar.
#pragma once

#include "engine/forms/tables.h"

namespace ovani {

/// Hook 0xFFFF0022, over the engine's tables.
void ApplyPageTableOverrides();
void ApplyPageTableOverridesTo(EngineTables& tables);

}  // namespace ovani
