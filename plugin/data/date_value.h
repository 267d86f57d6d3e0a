// Dates and times as OLE Automation day numbers (days since 1899-12-30, the
// fraction the time of day), the form the calendar store gives and takes.
// Below zero the integer part counts days back while the fraction still runs
// forward from that day's midnight, so all arithmetic goes through linearDays.
#pragma once
#include <stdint.h>

#include <windows.h>

#include "date_span.h"
#include "system_string.h"

double linearDays(double dayNumber);
double fromLinearDays(double linear);

struct DateValue {
    double dayNumber = 0.0;
    DateStatus status = DateStatus::valid;

    DateValue() = default;
    static DateValue ofDayNumber(double dayNumber);

    DateStatus setDateTime(int year, int month, int day, int hour, int minute, int second);
    // Local broken-down time of seconds since 1970-01-01 00:00:00 UTC.
    static DateValue fromCalendarTime(int64_t seconds);
    static DateValue now();

    // -1 when the value is not valid.
    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    int wholeDays() const;
    int dayKey() const; // yyyymmdd, -10101 when not valid

    // The time of day in the user's format without seconds, and the date and
    // time for the log. Both raise PlatformError when the text cannot be made.
    SystemString timeText() const;
    SystemString text() const;

    DateSpan operator-(const DateValue& other) const;
    DateValue operator-(const DateSpan& span) const;
    DateValue& operator+=(const DateSpan& span);

private:
    bool brokenDown(SYSTEMTIME* time) const;
    DateStatus setFromSystemTime(SYSTEMTIME time);
};

// 00:00 on the first of the month k (1 or 2) months after value's month.
DateValue firstOfFollowingMonth(const DateValue& value, int k);
