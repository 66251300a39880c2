// Which class of the text-mode setup shows which engine control type.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "engine/ui/control.h"

namespace ovani {

struct SetupControlClass {
    std::unique_ptr<UiControl> control;
    /// Whether the frame listens to what the control reports.
    bool reports = false;
};

/// No control for a type that the text-mode pages do not show.
SetupControlClass CreateSetupControl(ControlType type);

}  // namespace ovani
