/*
 * Does its work on day counts, going through civil dates only to find a year's first week or a
 * day's year.
 */
#include "store/recurrence/calendar_days.h"

#include "store/civil_time.h"

namespace pim::recurrence {

bool isLeapYear(int64_t year) {
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

int daysInMonth(int64_t year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

int64_t firstWeekBegin(int64_t year, int weekStart) {
    // The week holding 4 January has at least four days of the year, and the
    // one before it at most three.
    return weekBegin(daysFromCivil(year, 1, 4), weekStart);
}

WeekDate weekDateOf(int64_t day, int weekStart) {
    int64_t year = civilFromDays(day).year;
    int64_t begin = firstWeekBegin(year, weekStart);
    int64_t next = firstWeekBegin(year + 1, weekStart);
    // With weeks from Monday, 2021-01-01 lies before 2021's first week, which begins on 4 January.
    // It is counted in 2020, whose weeks began on 2019-12-30: 368 / 7 + 1 makes it week 53 of 53.
    if (day < begin) {
        next = begin;
        begin = firstWeekBegin(--year, weekStart);
    } else if (day >= next) {
        begin = next;
        next = firstWeekBegin(++year + 1, weekStart);
    }
    return {year, static_cast<int>((day - begin) / 7 + 1), static_cast<int>((next - begin) / 7)};
}

// The day is computed first and checked against the span afterwards, so day is written even when
// false is returned. Ordinal 0 names nothing.
bool nthWeekday(int64_t first, int64_t last, int weekday, int ordinal, int64_t& day) {
    if (ordinal > 0)
        day = first + floorMod(weekday - weekdayOf(first), 7) + 7 * int64_t(ordinal - 1);
    else
        day = last - floorMod(weekdayOf(last) - weekday, 7) - 7 * int64_t(-ordinal - 1);
    return ordinal != 0 && day >= first && day <= last;
}

} // namespace pim::recurrence
