// Wall-clock times as whole seconds since 1970-01-01 00:00 of the same
// clock, with no zone attached, and their OLE Automation day numbers.
#pragma once
#include <cstdint>
#include <optional>

namespace pim {

constexpr int64_t kSecondsPerDay = 86400;

int64_t daysFromCivil(int64_t year, int month, int day);
struct CivilDate {
    int64_t year;
    int month;
    int day;
};
CivilDate civilFromDays(int64_t days);
int64_t wallSeconds(int64_t year, int month, int day, int hour, int minute, int second);

struct CivilTime {
    int64_t year;
    int month, day, hour, minute, second;
};
CivilTime civilFromWall(int64_t wall);

// Day numbers count from 1899-12-30; below zero the integer part counts days
// back while the fraction still runs forward from that day's midnight.
double oleDateFromWall(int64_t wall);
// The wall time a day number names, rounded to the second (the six decimals
// the plug-in prints resolve to about a tenth of a second); nothing for
// values outside years 100 to 9999 or not finite.
std::optional<int64_t> wallFromOleDate(double date);

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace pim
