#include "tests/fake/core/real_time_clock.h"

#include <ctime>

#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 2097;
constexpr int kTmBaseYear = 1900;

int64_t SecondsSincePowerOn() { return static_cast<int64_t>(Current().Milliseconds() / 1000); }

/// Nothing for a time that the chip cannot hold.
std::optional<int64_t> ToSeconds(const efi::Time* time) {
    if (!time || time->year < kFirstYear || time->year > kLastYear || time->second > 59) return std::nullopt;
    std::tm parts{};
    parts.tm_year = time->year - kTmBaseYear;
    parts.tm_mon = time->month - 1;
    parts.tm_mday = time->day;
    parts.tm_hour = time->hour;
    parts.tm_min = time->minute;
    parts.tm_sec = time->second;
    const int64_t seconds = timegm(&parts);
    const bool normalised =
        parts.tm_mon != time->month - 1 || parts.tm_mday != time->day || parts.tm_hour != time->hour;
    return normalised ? std::nullopt : std::optional(seconds);
}

}  // namespace

RealTimeClock::RealTimeClock(efi::RuntimeServices& runtime) {
    runtime.GetTime = Thunk<&RealTimeClock::GetTime>::Service;
    runtime.SetTime = Thunk<&RealTimeClock::SetTime>::Service;
    runtime.GetWakeupTime = Thunk<&RealTimeClock::GetWakeupTime>::Service;
    runtime.SetWakeupTime = Thunk<&RealTimeClock::SetWakeupTime>::Service;
}

efi::Time RealTimeClock::Now() const {
    const std::time_t seconds = secondsAtPowerOn_ + SecondsSincePowerOn();
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    efi::Time time{};
    time.year = static_cast<uint16_t>(parts.tm_year + kTmBaseYear);
    time.month = static_cast<uint8_t>(parts.tm_mon + 1);
    time.day = static_cast<uint8_t>(parts.tm_mday);
    time.hour = static_cast<uint8_t>(parts.tm_hour);
    time.minute = static_cast<uint8_t>(parts.tm_min);
    time.second = static_cast<uint8_t>(parts.tm_sec);
    time.timeZone = efi::kUnspecifiedTimeZone;
    return time;
}

Status RealTimeClock::GetTime(efi::Time* time, void*) {
    RETURN_IF_FAILED(failure);
    if (!time) return Status::InvalidParameter;
    *time = Now();
    return Status::Success;
}

Status RealTimeClock::SetTime(const efi::Time* time) {
    RETURN_IF_FAILED(failure);
    const auto seconds = ToSeconds(time);
    if (!seconds) return Status::InvalidParameter;
    secondsAtPowerOn_ = *seconds - SecondsSincePowerOn();
    return Status::Success;
}

Status RealTimeClock::GetWakeupTime(bool* enabled, bool* pending, efi::Time* time) {
    RETURN_IF_FAILED(failure);
    if (!enabled || !pending || !time) return Status::InvalidParameter;
    *enabled = alarmEnabled;
    *pending = false;
    *time = alarm.year != 0 ? alarm : Now();
    return Status::Success;
}

Status RealTimeClock::SetWakeupTime(bool enable, const efi::Time* time) {
    RETURN_IF_FAILED(failure);
    if (enable && !ToSeconds(time)) return Status::InvalidParameter;
    alarmEnabled = enable;
    if (enable) alarm = *time;
    return Status::Success;
}

}  // namespace ovani::fake
