// SystemTimeToVariantTime and VariantTimeToSystemTime.
#include "ole/variant_time.h"

#include <winbase.h>

#include <cmath>
#include <cstdint>

#include "core/last_answer.h"
#include "fault/fault.h"
#include "ole/civil_days.h"

namespace wce::ole {

bool splitDate(DATE date, SplitDate* out) {
    if (!std::isfinite(date)) return false;
    const double whole = std::trunc(date);
    if (whole < double(kFirstDay) || whole > double(kLastDay)) return false;
    int64_t day = int64_t(whole);
    // Scaling the whole value to seconds before taking the day off rounds a
    // time stored as 12:00:00.5 up, as the recorded conversions do; the
    // fraction alone comes out a hair below the half second.
    const double seconds = std::fabs(date) * 86400.0 - std::fabs(whole) * 86400.0;
    auto second = int64_t(std::floor(seconds + 0.5));
    if (second >= 86400) {
        // Rounding reached the next midnight: the next calendar day is one
        // more whole day on both sides of zero.
        second -= 86400;
        ++day;
        if (day > kLastDay) return false;
    }
    *out = SplitDate{day, uint32_t(second)};
    return true;
}

SYSTEMTIME toSystemTime(const SplitDate& split) {
    const int64_t days = civil::kOleEpoch + split.day;
    const civil::Date date = civil::civilFromDays(days);
    SYSTEMTIME time{};
    time.wYear = WORD(date.year);
    time.wMonth = WORD(date.month);
    time.wDay = WORD(date.day);
    time.wDayOfWeek = WORD(civil::dayOfWeek(days));
    time.wHour = WORD(split.second / 3600);
    time.wMinute = WORD(split.second / 60 % 60);
    time.wSecond = WORD(split.second % 60);
    return time;
}

} // namespace wce::ole

extern "C" {

INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME time, DATE* date) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!time || !date) return FALSE;
    if (time->wMonth > 12 || time->wDay > 31 || time->wYear > 9999) return FALSE;

    // Two-digit years go through the 1950..2049 window. Month 0, day 0 and
    // fields past their end roll into the neighbouring unit instead of
    // failing; callers that need strict fields convert back and compare.
    int64_t year = time->wYear;
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    int64_t month = time->wMonth;
    if (month == 0) {
        month = 12;
        --year;
    }
    int64_t day =
        wce::civil::daysFromCivil(year, unsigned(month), 1) - wce::civil::kOleEpoch + time->wDay - 1;
    const int64_t seconds = int64_t(time->wHour) * 3600 + int64_t(time->wMinute) * 60 + time->wSecond;
    day += seconds / 86400;
    const int64_t secondOfDay = seconds % 86400;
    if (day < wce::ole::kFirstDay || day > wce::ole::kLastDay) return FALSE;

    // Milliseconds are dropped, as OLE Automation dates are kept to the second.
    const double fraction = double(secondOfDay) / 86400.0;
    *date = day >= 0 ? double(day) + fraction : double(day) - fraction;
    return TRUE;
}

INT WINAPI VariantTimeToSystemTime(DATE date, LPSYSTEMTIME time) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!time) return FALSE;
    // Callers ask for one date's fields several times in a row (its year,
    // month and day, one call each): the last answer is kept per thread.
    thread_local wce::LastAnswer<uint64_t, SYSTEMTIME> last;
    const uint64_t bits = wce::bitsOf(date);
    if (const SYSTEMTIME* kept = last.find(bits)) {
        *time = *kept;
        return TRUE;
    }
    wce::ole::SplitDate split;
    if (!wce::ole::splitDate(date, &split)) return FALSE;
    *time = wce::ole::toSystemTime(split);
    last.keep(bits, *time);
    return TRUE;
}

} // extern "C"
