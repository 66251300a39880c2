// What keys and pointer events mean. These are the functions of the two mapping hooks; everything else goes through
// HookMapKeyToAction and HookMapMouseToAction.
#pragma once

#include "engine/input/mouse_action.h"
#include "include/engine_action.h"
#include "include/key_record.h"

namespace ovani {

EngineAction MapKeyToControlAction(KeyRecord key);
EngineAction MapMouseEventToAction(const MouseAction& mouse);

}  // namespace ovani
