/*
 * Reads, limits and writes single fields of a date and time and single octets of an address,
 * correcting values that are out of range rather than refusing them.
 */
#include "setupui/tree/board_fields.h"

#include <algorithm>

#include "platform/base/calendar.h"

namespace ovani {
namespace {

constexpr uint64_t kFirstTypedYear = 1970;
constexpr uint64_t kLastTypedYear = 2999;
// Narrower than the typed range: 2999 is within the bounds reported for the field, but
// `SetTimeField` stores 2097.
constexpr uint64_t kFirstClockYear = 1998;
constexpr uint64_t kLastClockYear = 2097;
// First octets from 224 upwards are multicast or reserved, not host addresses.
constexpr uint64_t kLastFirstOctet = 223;

template <typename Time>
auto& ByteField(Time& time, TimeField field) {
    // Follows the order of `TimeField` from `Month`, so `Day` gives index 1. `Year` has no entry
    // and must be handled before.
    constexpr uint8_t efi::Time::*kFields[] = {&efi::Time::month, &efi::Time::day, &efi::Time::hour, &efi::Time::minute,
                                               &efi::Time::second};
    return time.*kFields[static_cast<size_t>(field) - static_cast<size_t>(TimeField::Month)];
}

}  // namespace

uint16_t GetTimeField(const efi::Time& time, TimeField field) {
    return field == TimeField::Year ? time.year : ByteField(time, field);
}

NumberBounds TimeFieldBounds(const efi::Time& time, TimeField field) {
    switch (field) {
        case TimeField::Year:
            return {kFirstTypedYear, kLastTypedYear};
        case TimeField::Month:
            return {1, 12};
        case TimeField::Day:
            return {1, static_cast<uint64_t>(DaysInMonth(time.year, time.month))};
        case TimeField::Hour:
            return {0, 23};
        default:
            return {0, 59};
    }
}

void SetTimeField(efi::Time& time, TimeField field, uint64_t value) {
    const NumberBounds bounds = TimeFieldBounds(time, field);
    // Too large a time of day wraps to 0: hour 24 becomes 0, and the date stays.
    if (field >= TimeField::Hour) {
        ByteField(time, field) = static_cast<uint8_t>(value > bounds.maximum ? 0 : value);
        return;
    }
    if (field == TimeField::Year) {
        time.year = static_cast<uint16_t>(std::clamp(value, kFirstClockYear, kLastClockYear));
    } else {
        ByteField(time, field) = static_cast<uint8_t>(std::clamp(value, bounds.minimum, bounds.maximum));
    }
    // A new month or year may be shorter: 31 January set to February 2023 becomes the 28th.
    time.day = std::min(time.day, static_cast<uint8_t>(DaysInMonth(time.year, time.month)));
}

NumberBounds OctetBounds(OctetKind kind) { return {0, kind == OctetKind::FirstOfHost ? kLastFirstOctet : UINT8_MAX}; }

uint8_t ClampOctet(OctetKind kind, uint64_t value) {
    // Limited before narrowing, or 256 would turn into 0 instead of 255.
    return static_cast<uint8_t>(std::min(value, OctetBounds(kind).maximum));
}

}  // namespace ovani
