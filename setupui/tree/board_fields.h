// The rules of the number fields on fixed pages: the parts of a date and time, and the octets of an address.
#pragma once

#include <cstdint>

#include "gui/controls/value.h"

namespace ovani {

enum class TimeField : uint8_t { Year, Month, Day, Hour, Minute, Second };

uint16_t GetTimeField(const efi::Time& time, TimeField field);

/// What may be typed. The last day is that of the time's month.
NumberBounds TimeFieldBounds(const efi::Time& time, TimeField field);

/// Stores a typed value so that `time` stays a real one: the date's parts are clamped, the day also after a change of
/// month or year, and a part of the time of day that is too large becomes 0.
void SetTimeField(efi::Time& time, TimeField field, uint64_t value);

/// The first octet of a host's address ends below the multicast range.
enum class OctetKind : uint8_t { FirstOfHost, Other };

NumberBounds OctetBounds(OctetKind kind);
uint8_t ClampOctet(OctetKind kind, uint64_t value);

}  // namespace ovani
