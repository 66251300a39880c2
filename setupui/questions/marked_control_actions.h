// What a special reference does beyond leading to a page: boot an entry, run an exit action, launch a program, or
// prepare the page that it leads to.
#pragma once

#include "engine/forms/records.h"

namespace ovani {

/// True when the control has done its own work, and its destination is not to be shown.
bool HandleSpecialControl(ControlRecord& control);

/// Does nothing for an id that no feature has registered.
void RunExitAction(uint16_t id);

}  // namespace ovani
