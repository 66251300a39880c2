// The rows and actions of the driver-health pages: first the drivers that report their health, then the controllers
// of the chosen one.
#pragma once

#include "platform/base/device_path.h"

namespace ovani {

struct ControlRecord;

/// The name and health of the n-th driver.
std::optional<std::u16string> GetDriverHealthName(size_t n);

/// Chooses the n-th driver, collects its controllers and writes their count to `DrvHealthCtrlCnt`.
Status SetDriverHealthControllerCount(size_t n);

/// The name and present health of its n-th controller.
std::optional<std::u16string> GetControllerHealthName(size_t n);

/// Does what that controller's health calls for. When that is a configuration form, `row` is made to lead to it.
void ProcessControllerHealth(ControlRecord& row, size_t n);

/// Success when the device of a boot option is healthy, if need be after a repair, so that loading is worth a retry.
Status RepairBootDeviceHealth(const DevicePath& path);

}  // namespace ovani
