// Day arithmetic of the proleptic Gregorian calendar that recurrence rules
// need beyond the civil conversions: weekdays, month and year lengths, and
// week numbers counted from a chosen first day of the week. Days are counted
// from 1970-01-01; weekdays run 0 (Monday) to 6 (Sunday).
#pragma once
#include <cstdint>

#include "store/civil_time.h"

namespace pim::recurrence {

inline int64_t floorMod(int64_t a, int64_t b) {
    const int64_t rest = a % b;
    return rest < 0 ? rest + b : rest;
}

inline int weekdayOf(int64_t day) { return static_cast<int>(floorMod(day + 3, 7)); }

bool isLeapYear(int64_t year);
int daysInMonth(int64_t year, int month);
inline int daysInYear(int64_t year) { return isLeapYear(year) ? 366 : 365; }

// The civil date of the day after date: what civilFromDays gives one day
// on, without working the date out from the day number again.
inline CivilDate dayAfter(CivilDate date) {
    if (date.day < daysInMonth(date.year, date.month)) return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

// The first day of the week holding day, for weeks that begin on weekStart.
inline int64_t weekBegin(int64_t day, int weekStart) { return day - floorMod(weekdayOf(day) - weekStart, 7); }

// Week 1 of a year is the first week with at least four of its days in that
// year, so it may begin in the December before.
int64_t firstWeekBegin(int64_t year, int weekStart);
struct WeekDate {
    int64_t year; // the year the week is counted in
    int week;     // 1 to 53
    int weeksInYear;
};
WeekDate weekDateOf(int64_t day, int weekStart);

// The day that is the ordinal-th given weekday of [first, last], counting
// from the end for a negative ordinal; -1 from the end is the last. Returns
// false when the span has fewer such days.
bool nthWeekday(int64_t first, int64_t last, int weekday, int ordinal, int64_t& day);

} // namespace pim::recurrence
