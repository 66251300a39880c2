// The board's fan calibration. When setup asks for it (by installing FanOptimizeRequestProtocol), each fan is run at
// rising duties until it turns; the smallest duty at which it does, with a margin, goes into FanCalibrateData, and
// FanCalibrateFlag says whether the header drove it by DC or PWM. Setup reads both to start its fan curves there.
#pragma once

#include "platform/uefi/types.h"

namespace ovani::board {

/// Measures every fan now and stores what it found.
void CalibrateFans();

/// Calibrates whenever the request is installed, before the installation returns to the caller.
[[nodiscard]] Status InstallFanCalibration();

}  // namespace ovani::board
