// The Gregorian calendar.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

/// Months count from 1.
constexpr int DaysInMonth(int year, int month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

/// 0 is Sunday. The result is within 0..6 also for a date that a broken clock gives.
constexpr int DayOfWeek(const efi::Time& date) {
    // Gauss's formula, in which the year begins in March.
    const int month = date.month > 2 ? date.month - 2 : date.month + 10;
    const int year = date.month > 2 || date.year == 0 ? date.year : date.year - 1;
    const int century = year / 100;
    const int ofCentury = year % 100;
    return (date.day + (13 * month - 1) / 5 + ofCentury + ofCentury / 4 + century / 4 + 5 * century) % 7;
}

}  // namespace ovani
