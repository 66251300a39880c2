// While the graphical setup runs, the engine's own date, time and numeric objects take their ticks and edit keys here,
// and the date and numeric ones draw nothing on the text console.
#pragma once

#include "engine/text_setup/kinds/date_time_controls.h"
#include "engine/text_setup/kinds/numeric_control.h"

namespace ovani {

/// Hangs on the hook that runs once the setup data is ready.
void PatchDateTimeMethods();

Status TimeControlAction(TimeControl& control, UiAction& action);
Status DateControlAction(DateControl& control, UiAction& action);
Status RefreshTimedControl(NumericControl& control, UiAction& action);

Status HandleTimeEditInput(TimeControl& control, UiAction& action);
Status HandleDateEditInput(DateControl& control, UiAction& action);

}  // namespace ovani
