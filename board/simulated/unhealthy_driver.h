// A driver whose one controller is in trouble, for trying out the driver-health pages. The board does not install it
// by itself.
#pragma once

#include <vector>

#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"

namespace ovani::board {

class UnhealthyDriver : private efi::DriverHealthProtocol, private efi::ComponentName2Protocol {
public:
    explicit UnhealthyDriver(efi::Handle controller);
    UnhealthyDriver(const UnhealthyDriver&) = delete;

    /// On a new handle unless one is given.
    Status Install(efi::Handle handle = nullptr);

    efi::HealthStatus status = efi::HealthStatus::RepairRequired;
    efi::HealthStatus statusAfterRepair = efi::HealthStatus::Healthy;
    std::vector<efi::HealthMessage> messages;
    efi::HiiHandle form = nullptr;
    int repairs = 0;

private:
    Status Report(efi::HealthStatus* statusOut, efi::HealthMessage** messagesOut, efi::HiiHandle* formOut) const;

    efi::Handle controller_;
};

}  // namespace ovani::board
