// SystemTimeToVariantTime and VariantTimeToSystemTime.
#include "ole/variant_time.h"

#include <winbase.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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
    // Never negative (the whole part is the date cut towards zero), so the
    // conversion's truncation is the floor.
    auto second = int64_t(seconds + 0.5);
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

void storeFields(uint64_t dayHalf, uint64_t timeHalf, SYSTEMTIME* time) {
    static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wHour) == 8 &&
                  std::endian::native == std::endian::little);
    // Two 8-byte writes, not one 16-byte write the compiler would make of
    // them: callers read a field at once, and a narrow read inside a
    // 16-byte vector write waits for the write to reach the cache, where one
    // inside an 8-byte write is answered from it.
    std::memcpy(time, &dayHalf, 8);
    asm("" : : "r"(time) : "memory");
    std::memcpy(reinterpret_cast<char*>(time) + 8, &timeHalf, 8);
}

SYSTEMTIME toSystemTime(const SplitDate& split) {
    SYSTEMTIME time;
    storeFields(dayFields(split.day), timeOfDayFields(split.second), &time);
    return time;
}

} // namespace wce::ole

namespace {

// What VariantTimeToSystemTime keeps per thread. Callers ask for many times
// of one day in turn (a list's items in order), and for a date's fields
// several times in a row (its year, month and day, one call each): the last
// day's fields are kept, and the long way's last answer, for a date on no
// kept day. Both are kept as the two 8-byte halves of the SYSTEMTIME they
// make, and copied as such: a 16-byte copy of fields just written a few
// bytes at a time waits for those writes to reach the cache.
struct FieldHalves {
    uint64_t day, timeOfDay;
};
struct KeptDates {
    // The long way's last answer and the bits of the date it is for; before
    // the first call, the answer for 0.
    uint64_t bits = std::bit_cast<uint64_t>(0.0);
    FieldHalves answer{wce::ole::dayFields(0), wce::ole::timeOfDayFields(0)};
    // The last day from day 1 on, as the dates in [day, nextDay): before
    // the first, none (no date lies at or past infinity and below it). Its
    // start in seconds as splitDate counts them, and its fields.
    double day = HUGE_VAL;
    double nextDay = HUGE_VAL;
    double dayStart = 0;
    uint64_t dayHalf = 0;
};

// Asked for thousands of times a reload: the record is reached straight from
// the thread pointer (libwce is loaded with the program that uses it, and
// the record is small), not through a look-up call each time.
thread_local constinit KeptDates keptDates __attribute__((tls_model("initial-exec")));

// The long way, for a date on no kept day, kept for the next calls. Apart,
// so that the short ways have no local whose address is taken.
[[gnu::noinline]] INT splitAndKeep(DATE date, SYSTEMTIME* time) {
    wce::ole::SplitDate split;
    if (!wce::ole::splitDate(date, &split)) return FALSE;
    const FieldHalves halves{wce::ole::dayFields(split.day), wce::ole::timeOfDayFields(split.second)};
    KeptDates& kept = keptDates;
    if (split.day > 0) {
        kept.day = double(split.day);
        kept.nextDay = kept.day + 1.0;
        kept.dayStart = kept.day * 86400.0;
        kept.dayHalf = halves.day;
    }
    wce::ole::storeFields(halves.day, halves.timeOfDay, time);
    kept.bits = wce::bitsOf(date);
    kept.answer = halves;
    return TRUE;
}

// A date's fields from what the thread keeps where it can, else the long way.
// A list's dates each lie on the kept day, nearly all of them different: that
// way is asked first, and keeps no answer (were it kept, whether the next date
// is the same one would be a branch no predictor learns for such a list).
inline INT keptOrSplit(DATE date, SYSTEMTIME* time) {
    KeptDates& kept = keptDates;
    if (date >= kept.day && date < kept.nextDay) [[likely]] {
        // The same seconds as splitDate works out there (its whole part is
        // that day), unless they round up to the next day.
        const int64_t second = int64_t(date * 86400.0 - kept.dayStart + 0.5);
        if (second < 86400) [[likely]] {
            wce::ole::storeFields(kept.dayHalf, wce::ole::timeOfDayFields(uint32_t(second)), time);
            return TRUE;
        }
    }
    if (wce::bitsOf(date) == kept.bits) {
        const uint64_t day = kept.answer.day, timeOfDay = kept.answer.timeOfDay;
        wce::ole::storeFields(day, timeOfDay, time);
        return TRUE;
    }
    return splitAndKeep(date, time);
}

// VariantTimeToSystemTime's way while a fault is armed, or with no SYSTEMTIME.
[[gnu::noinline]] INT variantTimeTheLongWay(DATE date, SYSTEMTIME* time, const void* caller) {
    if (WCE_FAULT_OF("VariantTimeToSystemTime", caller)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!time) return FALSE;
    return keptOrSplit(date, time);
}

} // namespace

extern "C" {

INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME time, DATE* date) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!time || !date) return FALSE;
    if (time->wMonth > 12 || time->wDay > 31 || time->wYear > 9999) return FALSE;
    // A log stamps each of its lines with the time of the moment, the same
    // fields many times in a row: the last answer is kept per thread, by the
    // fields the date is made of.
    const std::pair<uint64_t, uint32_t> fields{uint64_t(time->wYear) | uint64_t(time->wMonth) << 16 |
                                                   uint64_t(time->wDay) << 32 | uint64_t(time->wHour) << 48,
                                               uint32_t(time->wMinute) | uint32_t(time->wSecond) << 16};
    thread_local wce::LastAnswer<std::pair<uint64_t, uint32_t>, DATE> last
        __attribute__((tls_model("initial-exec")));
    if (const DATE* kept = last.find(fields)) {
        *date = *kept;
        return TRUE;
    }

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
    last.keep(fields, *date);
    return TRUE;
}

INT WINAPI VariantTimeToSystemTime(DATE date, LPSYSTEMTIME time) {
    // The usual way makes no call but the long one's, so that it keeps
    // nothing to restore.
    if (wce::host::anyFaultArmedNow() || !time) [[unlikely]]
        return variantTimeTheLongWay(date, time, __builtin_return_address(0));
    return keptOrSplit(date, time);
}

} // extern "C"
