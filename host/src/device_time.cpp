/*
 * Reads a fixed-width date and time and refuses whatever is not a real calendar moment. The checks
 * build on each other: length, separators, digits, then ranges.
 */
#include "device_time.h"

#include <cstdio>

namespace today {

namespace {
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}
} // namespace

std::optional<DeviceTime> parseDeviceTime(const std::string& text) {
    // The length is tested first, so the fixed positions below lie inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // With digits ensured, stoi cannot throw or accept a sign or space.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    DeviceTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The month is checked before daysInMonth uses it as an index. 2023-02-29 is refused,
    // 2024-02-29 accepted.
    if (t.year < 1601 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

} // namespace today
