// Proleptic Gregorian calendar arithmetic on day counts from 1970-01-01, so
// the clock can break down and build times without the C library's zone state.
#pragma once
#include <cstdint>

namespace wce::clock {

struct CivilDate {
    int64_t year;
    int month; // 1-12
    int day;   // 1-31
};

int64_t daysFromCivil(int64_t year, int month, int day);
CivilDate civilFromDays(int64_t days);
// 0 = Sunday.
int weekdayFromDays(int64_t days);
bool isLeapYear(int64_t year);
int daysInMonth(int64_t year, int month);
// 0-based day of the year.
int dayOfYear(int64_t year, int month, int day);

} // namespace wce::clock
