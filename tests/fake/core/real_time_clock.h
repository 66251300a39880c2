// The calendar clock and its alarm. It runs with the fake's clock from 14 March 2024, 09:26:53.
#pragma once

#include "platform/uefi/runtime_services.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class RealTimeClock : public ServiceProvider<RealTimeClock> {
public:
    explicit RealTimeClock(efi::RuntimeServices& runtime);

    efi::Time Now() const;
    Status SetTime(const efi::Time* time);

    /// What every service of the clock answers, unless it is Success.
    Status failure = Status::Success;
    bool alarmEnabled = false;
    efi::Time alarm{};

private:
    Status GetTime(efi::Time* time, void* capabilities);
    Status GetWakeupTime(bool* enabled, bool* pending, efi::Time* time);
    Status SetWakeupTime(bool enable, const efi::Time* time);

    int64_t secondsAtPowerOn_ = 1'710'408'413;
};

}  // namespace ovani::fake
