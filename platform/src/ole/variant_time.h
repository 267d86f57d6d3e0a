// OLE Automation day numbers split into a calendar day and a time of day.
// The stored number is not continuous across zero: for negative values the
// integer part counts days back while the fraction still runs forward from
// that day's midnight, so -1.25 is 1899-12-29 06:00.
#pragma once
#include <oleauto.h>

#include <cstdint>

#include "ole/civil_days.h"

namespace wce::ole {

// The first and last whole day numbers OLE Automation represents: 0100-01-01
// and 9999-12-31.
inline constexpr int64_t kFirstDay = -657434;
inline constexpr int64_t kLastDay = 2958465;

struct SplitDate {
    int64_t day;     // whole days from 1899-12-30
    uint32_t second; // seconds since that day's midnight, 0..86399
};

// Rounds the time of day to the nearest whole second, carrying into the next
// day. False for NaN and for dates outside years 100..9999.
bool splitDate(DATE date, SplitDate* out);
// The broken-down time of a split date, with the day of week of that day.
SYSTEMTIME toSystemTime(const SplitDate& split);
// Its two halves, each the 8 bytes of the SYSTEMTIME fields it holds: the
// year, month, day of week and day of a whole day number, and the hour,
// minute and second (no milliseconds) of a second of the day.
constexpr uint64_t dayFields(int64_t day) {
    const int64_t days = civil::kOleEpoch + day;
    const civil::Date date = civil::civilFromDays(days);
    return uint64_t(WORD(date.year)) | uint64_t(date.month) << 16 | uint64_t(civil::dayOfWeek(days)) << 32 |
           uint64_t(date.day) << 48;
}
constexpr uint64_t timeOfDayFields(uint32_t second) {
    const uint32_t hour = second / 3600, secondOfHour = second - hour * 3600;
    const uint32_t minute = secondOfHour / 60;
    return uint64_t(hour) | uint64_t(minute) << 16 | uint64_t(secondOfHour - minute * 60) << 32;
}
void storeFields(uint64_t dayHalf, uint64_t timeHalf, SYSTEMTIME* time);

} // namespace wce::ole
