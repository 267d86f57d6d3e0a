// Wall-clock times as whole seconds since 1970-01-01 00:00 of the same
// clock, with no zone attached, and their OLE Automation day numbers.
#pragma once
#include <cstdint>
#include <optional>

namespace pim {

constexpr int64_t kSecondsPerDay = 86400;
// 1899-12-30, the day numbers' day 0, counted from 1970-01-01.
constexpr int64_t kOleEpochDays = -25569;

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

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
// Worked out for every item a collection hands out, so kept inline.
inline double oleDateFromWall(int64_t wall) {
    constexpr double kDay = static_cast<double>(kSecondsPerDay);
    if (wall >= 0) [[likely]] {
        // From 1970 on: the day and the second of the day as they are, in
        // unsigned arithmetic, the cheaper.
        const uint64_t days = static_cast<uint64_t>(wall) / kSecondsPerDay;
        const uint64_t second = static_cast<uint64_t>(wall) - days * kSecondsPerDay;
        return static_cast<double>(static_cast<int64_t>(days) - kOleEpochDays) +
               static_cast<double>(static_cast<int64_t>(second)) / kDay;
    }
    const int64_t floored = floorDiv(wall, kSecondsPerDay);
    const int64_t days = floored - kOleEpochDays;
    const double fraction = static_cast<double>(wall - floored * kSecondsPerDay) / kDay;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// The wall time a day number names, rounded to the second (the six decimals
// the plug-in prints resolve to about a tenth of a second); nothing for
// values outside years 100 to 9999 or not finite.
std::optional<int64_t> wallFromOleDate(double date);

} // namespace pim
