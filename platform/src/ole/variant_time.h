// OLE Automation day numbers split into a calendar day and a time of day.
// The stored number is not continuous across zero: for negative values the
// integer part counts days back while the fraction still runs forward from
// that day's midnight, so -1.25 is 1899-12-29 06:00.
#pragma once
#include <oleauto.h>

#include <cstdint>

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
uint64_t dayFields(int64_t day);
uint64_t timeOfDayFields(uint32_t second);
void storeFields(uint64_t dayHalf, uint64_t timeHalf, SYSTEMTIME* time);

} // namespace wce::ole
