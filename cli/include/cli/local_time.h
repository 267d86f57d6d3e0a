// A wall-clock time as the programs take it on their command lines:
// YYYY-MM-DDTHH:MM:SS, or YYYY-MM-DD for that day's midnight.
#pragma once
#include <optional>
#include <string>

namespace cli {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

inline int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The time TEXT names; nothing when it is not one, and then *why says
// whether the form is wrong or the date or time does not exist.
inline std::optional<LocalTime> parseLocalTime(const std::string& text, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const bool dateOnly = text.size() == 10;
    if ((!dateOnly && text.size() != 19) || text[4] != '-' || text[7] != '-' ||
        (!dateOnly && (text[10] != 'T' || text[13] != ':' || text[16] != ':')))
        return refuse("expected YYYY-MM-DDTHH:MM:SS or YYYY-MM-DD");
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && i != 10 && i != 13 && i != 16 && (text[i] < '0' || text[i] > '9'))
            return refuse("expected YYYY-MM-DDTHH:MM:SS or YYYY-MM-DD");
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    LocalTime t{number(0, 4), number(5, 2), number(8, 2), 0, 0, 0};
    if (!dateOnly) {
        t.hour = number(11, 2);
        t.minute = number(14, 2);
        t.second = number(17, 2);
    }
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    if (t.month < 1 || t.month > 12) return refuse("there is no month " + text.substr(5, 2));
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return refuse(text.substr(0, 10) + " does not exist: " + kMonths[t.month - 1] + " " +
                      text.substr(0, 4) + " has " + std::to_string(daysInMonth(t.year, t.month)) + " days");
    if (t.hour > 23 || t.minute > 59 || t.second > 59)
        return refuse(text.substr(11) + " is not a time of day (00:00:00 to 23:59:59)");
    return t;
}

} // namespace cli
