#include "board/sensors/fan_calibration.h"

#include <algorithm>

#include "board/sensors/fan_controller.h"
#include "board/sensors/sensors.h"
#include "include/protocols/fan_controller.h"
#include "include/variables/fan.h"
#include "platform/base/bytes.h"
#include "platform/base/events.h"
#include "platform/base/variables.h"

namespace ovani::board {
namespace {

constexpr int kFullPercent = 100;
// A fan that barely starts stalls again when it warms or its bearing wears; it is kept a little above that.
constexpr int kMarginPercent = 4;

uint8_t DutyOfPercent(int percent) { return static_cast<uint8_t>((percent * 0xFF + kFullPercent / 2) / kFullPercent); }

/// The smallest percentage at which the fan on the header turns; full speed when it never does.
int StartPercent(size_t header) {
    for (int percent = 0; percent < kFullPercent; ++percent) {
        HoldFanDuty(header, DutyOfPercent(percent));
        if (FanRpm(header) > 0) return percent;
    }
    return kFullPercent;
}

Event request;

}  // namespace

void CalibrateFans() {
    FanCalibrateData found{};
    FanCalibrateFlag drives{};
    const FanControllerRegisters programmed = SaveFanController();
    for (size_t header = 0; header < kFanHeaders; ++header) {
        found.minimumPercent[header] =
            static_cast<uint8_t>(std::min(StartPercent(header) + kMarginPercent, kFullPercent));
        drives.fans[header] = IsDcDriven(header) ? FanCalibration::Dc : FanCalibration::Pwm;
    }
    RestoreFanController(programmed);
    (void)WriteVariable(found.kName, found.kGuid, found.kAttributes, BytesOf(found));
    (void)WriteVariable(drives.kName, drives.kGuid, drives.kAttributes, BytesOf(drives));
}

Status InstallFanCalibration() {
    request = Event::OnProtocol(FanOptimizeRequestProtocol::kGuid, [] {
        while (request.NextNewHandle()) CalibrateFans();
    });
    return request ? Status::Success : Status::OutOfResources;
}

}  // namespace ovani::board
