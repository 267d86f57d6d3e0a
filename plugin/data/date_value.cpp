#include "date_value.h"

#include <math.h>
#include <oleauto.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include "platform_error.h"

// For -1.25, day -1 at 06:00, ceil gives -1 and the result is -2 + 1.25 = -0.75, a quarter day
// after -1.
double linearDays(double dayNumber) { return dayNumber >= 0 ? dayNumber : 2 * ceil(dayNumber) - dayNumber; }

// The inverse: for -0.75, floor gives -1 and the result is -2 + 0.75 = -1.25.
double fromLinearDays(double linear) { return linear >= 0 ? linear : 2 * floor(linear) - linear; }

DateValue DateValue::ofDayNumber(double dayNumber) {
    DateValue value;
    value.dayNumber = dayNumber;
    return value;
}

namespace {

// Year, month, day, hour, minute and second alike; the day of the week and
// the milliseconds are not compared. The fields are compared as the two
// 8-byte halves they lie in (year, month, weekday, day; hour, minute,
// second, milliseconds), the weekday and milliseconds masked out.
bool sameDateAndTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDayOfWeek) == 4 &&
                  offsetof(SYSTEMTIME, wDay) == 6 && offsetof(SYSTEMTIME, wMilliseconds) == 14);
    uint64_t first[2], second[2];
    memcpy(first, &a, sizeof first);
    memcpy(second, &b, sizeof second);
    constexpr uint64_t kWithoutWeekday = 0xFFFF0000FFFFFFFFull;
    constexpr uint64_t kWithoutMilliseconds = 0x0000FFFFFFFFFFFFull;
    return ((first[0] ^ second[0]) & kWithoutWeekday) == 0 &&
           ((first[1] ^ second[1]) & kWithoutMilliseconds) == 0;
}

} // namespace

DateStatus DateValue::setFromSystemTime(SYSTEMTIME time) {
    status = DateStatus::invalid;
    if (!SystemTimeToVariantTime(&time, &dayNumber)) return status;
    // The conversion quietly normalises fields such as 31 April or 25:00; only
    // a value that converts back to the same fields is a real date.
    SYSTEMTIME back;
    if (!VariantTimeToSystemTime(dayNumber, &back)) return status;
    if (sameDateAndTime(back, time)) status = DateStatus::valid;
    return status;
}

DateStatus DateValue::setDateTime(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME time = {};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    time.wSecond = WORD(second);
    return setFromSystemTime(time);
}

DateValue DateValue::fromCalendarTime(int64_t seconds) {
    DateValue value;
    __time64_t calendarTime = seconds;
    // The result lies in a buffer the C runtime reuses, so its fields are copied at once. It is
    // null for times the runtime cannot represent.
    struct tm* local = _localtime64(&calendarTime);
    if (!local) {
        value.status = DateStatus::invalid;
        return value;
    }
    SYSTEMTIME time = {};
    time.wYear = WORD(local->tm_year + 1900);
    time.wMonth = WORD(local->tm_mon + 1);
    time.wDayOfWeek = WORD(local->tm_wday);
    time.wDay = WORD(local->tm_mday);
    time.wHour = WORD(local->tm_hour);
    time.wMinute = WORD(local->tm_min);
    time.wSecond = WORD(local->tm_sec);
    value.setFromSystemTime(time);
    return value;
}

DateValue DateValue::now() { return fromCalendarTime(_time64(nullptr)); }

bool DateValue::brokenDown(SYSTEMTIME* time) const {
    return status == DateStatus::valid && VariantTimeToSystemTime(dayNumber, time);
}

int DateValue::year() const {
    SYSTEMTIME time;
    return brokenDown(&time) ? time.wYear : -1;
}

int DateValue::month() const {
    SYSTEMTIME time;
    return brokenDown(&time) ? time.wMonth : -1;
}

int DateValue::day() const {
    SYSTEMTIME time;
    return brokenDown(&time) ? time.wDay : -1;
}

int DateValue::dayOfWeek() const {
    SYSTEMTIME time;
    return brokenDown(&time) ? time.wDayOfWeek + 1 : -1;
}

// Truncating toward zero picks the right day below zero too: -1.25 belongs to day -1.
int DateValue::wholeDays() const { return int(dayNumber); }

// An invalid value gives -1 for each part: (-100 - 1) * 100 - 1 = -10101.
int DateValue::dayKey() const { return (year() * 100 + month()) * 100 + day(); }

SystemString DateValue::timeText() const {
    // Only the texts are terminated, not the whole buffers cleared: a call
    // that fails writes nothing, and its text is then empty.
    WCHAR picture[200];
    WCHAR formatted[200];
    formatted[0] = 0;
    SYSTEMTIME time;
    // A value that is not valid has no time of day: its text stays empty.
    if (brokenDown(&time)) {
        if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, picture, 200)) picture[0] = 0;
        if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, picture, formatted, 200))
            formatted[0] = 0;
    }
    BSTR text = SysAllocString(formatted);
    if (!text) raiseOutOfMemory();
    return SystemString(text);
}

SystemString DateValue::text() const {
    BSTR converted = nullptr;
    if (status == DateStatus::valid &&
        SUCCEEDED(VarBstrFromDate(dayNumber, LOCALE_USER_DEFAULT, 0, &converted)) && converted)
        return SystemString(converted);
    // An invalid value and a failed conversion both end here, so the log still gets a text.
    BSTR fallback = SysAllocString(TEXT("Invalid DateTime"));
    if (!fallback) raiseOutOfMemory();
    return SystemString(fallback);
}

DateSpan DateValue::operator-(const DateValue& other) const {
    // From -1.25 to 0.25 is 0.25 + 0.75 = 1 day; subtracting the raw numbers would give 1.5.
    return DateSpan::ofDays(linearDays(dayNumber) - linearDays(other.dayNumber));
}

DateValue DateValue::operator-(const DateSpan& span) const {
    return ofDayNumber(fromLinearDays(linearDays(dayNumber) - span.days));
}

DateValue& DateValue::operator+=(const DateSpan& span) {
    dayNumber = fromLinearDays(linearDays(dayNumber) + span.days);
    return *this;
}

DateValue firstOfFollowingMonth(const DateValue& value, int k) {
    int year = value.year();
    int month = value.month() + k;
    // One wrap is enough for k of 1 or 2: November plus 2 is 13, which becomes January of the next
    // year.
    if (month > 12) {
        month -= 12;
        year += 1;
    }
    DateValue first;
    first.setDateTime(year, month, 1, 0, 0, 0);
    return first;
}
