/*
 * Does calendar arithmetic on the device's wall clock by turning a date into a day count and back.
 * addSeconds goes through daysFromDate, adds in seconds and returns through dateFromDays; the
 * other two functions convert from and to text. No zone is involved: a day has 86400 seconds.
 */
#include "device_time.h"

#include <cstdio>

namespace today {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back: the year is
// counted from March so that the leap day ends it.
long long daysFromDate(int year, int month, int day) {
    // January and February belong to the year before: 1970-01-01 gives y 1969, era 4, year 369 of
    // that era and day 306 of that year, which comes out as day 0.
    const int y = month <= 2 ? year - 1 : year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = int(y - era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void dateFromDays(long long days, DeviceTime* t) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = int(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so day 306 gives 10, which is January, and the year then goes
    // up by one again.
    const int monthFromMarch = (5 * dayOfYear + 2) / 153;
    t->day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    t->month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    t->year = int(yearOfEra + era * 400 + (t->month <= 2 ? 1 : 0));
}

} // namespace

DeviceTime addSeconds(const DeviceTime& time, long long seconds) {
    long long total = daysFromDate(time.year, time.month, time.day) * 86400 + time.hour * 3600LL +
                      time.minute * 60LL + time.second + seconds;
    // Rounds down so that rest stays within 0 to 86399: one second before 1970-01-01 has total -1,
    // days -1 and rest 86399, that is 23:59:59 on 1969-12-31.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - days * 86400;
    DeviceTime t;
    dateFromDays(days, &t);
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    return t;
}

std::string deviceTimeText(const DeviceTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<DeviceTime> parseDeviceTime(const std::string& text, std::string* why) {
    std::optional<DeviceTime> time = cli::parseLocalTime(text, why);
    if (time && time->year < 1601) {
        if (why) *why = "the device's clock starts in 1601";
        return std::nullopt;
    }
    return time;
}

} // namespace today
