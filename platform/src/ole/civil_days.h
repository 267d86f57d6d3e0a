// Proleptic Gregorian calendar arithmetic on day counts. OLE Automation
// dates, the locale's date pictures and the day of week all count days the
// same way, so they share these two conversions.
#pragma once
#include <cstdint>

namespace wce::civil {

struct Date {
    int64_t year;
    unsigned month; // 1..12
    unsigned day;   // 1..31
};

// Days since 1970-01-01 of a year, month (1..12) and day (1..31).
constexpr int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Count years from March so that the leap day ends the year.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr Date civilFromDays(int64_t days) {
    days += 719468;
    if (days >= 0 && days <= 0x7FFFFFFF) {
        // Every date from 0000-03-01 on: the same steps in 32-bit unsigned
        // arithmetic, whose divisions by constants cost far less.
        const uint32_t z = uint32_t(days);
        const uint32_t era = z / 146097;
        const uint32_t dayOfEra = z - era * 146097;
        const uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const uint32_t shifted = (5 * dayOfYear + 2) / 153;
        const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
        const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
        return Date{int64_t(yearOfEra) + int64_t(era) * 400 + (month <= 2 ? 1 : 0), month, day};
    }
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = unsigned(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const unsigned month = unsigned(shifted < 10 ? shifted + 3 : shifted - 9);
    return Date{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 0 = Sunday, as SYSTEMTIME counts; 1970-01-01 was a Thursday.
constexpr unsigned dayOfWeek(int64_t days) {
    const int64_t weekday = (days + 4) % 7;
    return unsigned(weekday < 0 ? weekday + 7 : weekday);
}

constexpr bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr unsigned daysInMonth(int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// 1899-12-30, day 0 of OLE Automation dates.
inline constexpr int64_t kOleEpoch = daysFromCivil(1899, 12, 30);

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(kOleEpoch == -25569);
static_assert(dayOfWeek(kOleEpoch) == 6);
static_assert(civilFromDays(daysFromCivil(2008, 2, 29)).day == 29 &&
              civilFromDays(daysFromCivil(-1, 12, 31)).year == -1);

} // namespace wce::civil
