/*
 * Converts between dates, seconds on a wall clock and OLE day numbers, without any state. The two
 * day-count functions undo each other; wallSeconds and civilFromWall add the time of day to them.
 * Fields are not checked: January 32 counts as February 1.
 */
#include "store/civil_time.h"

#include <cmath>

namespace pim {

// Proleptic Gregorian day counts, in eras of 400 years.
int64_t daysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, so that a leap day comes last: 1970-01-01 is day 306, from 0,
    // of year 1969.
    year -= month <= 2;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days first, so that the last day of an era, 146096, gives year 399 and
    // not 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

int64_t wallSeconds(int64_t year, int month, int day, int hour, int minute, int second) {
    return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

CivilTime civilFromWall(int64_t wall) {
    // Rounding down keeps rest within 0 to 86399: -1 is day -1 at 23:59:59.
    const int64_t days = floorDiv(wall, kSecondsPerDay);
    const int64_t rest = wall - days * kSecondsPerDay;
    const CivilDate date = civilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

std::optional<int64_t> wallFromOleDate(double date) {
    if (!std::isfinite(date)) return std::nullopt;
    // Day numbers of 0100-01-01 and of the end of 9999-12-31.
    if (date < -657434.0 || date >= 2958466.0) return std::nullopt;
    // -1.25 is split into -1 and 0.25, which makes 1899-12-29 06:00; a fraction that rounds to
    // 86400 seconds becomes the next midnight.
    const double whole = std::trunc(date);
    const double fraction = std::fabs(date - whole);
    const int64_t seconds = std::llround(fraction * kSecondsPerDay);
    return (static_cast<int64_t>(whole) + kOleEpochDays) * kSecondsPerDay + seconds;
}

} // namespace pim
