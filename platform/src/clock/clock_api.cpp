/*
 * Win32 time calls on top of the device clock. The two getters read one UTC instant, break it down
 * in the device zone or as plain UTC and copy the fields into the caller's structure. SetLocalTime
 * takes the reverse path, from checked local fields to an instant that moves the clock.
 * GetTickCount and Sleep depend on whether that clock is frozen.
 */
#include <winbase.h>

#include <chrono>
#include <thread>

#include "device_clock.h"
#include "fault/fault.h"
#include "tick_count.h"

namespace {

void fill(LPSYSTEMTIME out, const wce::clock::LocalTime& time) {
    out->wYear = static_cast<WORD>(time.year);
    out->wMonth = static_cast<WORD>(time.month);
    out->wDayOfWeek = static_cast<WORD>(time.dayOfWeek);
    out->wDay = static_cast<WORD>(time.day);
    out->wHour = static_cast<WORD>(time.hour);
    out->wMinute = static_cast<WORD>(time.minute);
    out->wSecond = static_cast<WORD>(time.second);
    out->wMilliseconds = static_cast<WORD>(time.millisecond);
}

} // namespace

extern "C" {

// Neither call can fail on Windows; a fault leaves the caller a zeroed time.
void WINAPI GetLocalTime(LPSYSTEMTIME time) {
    if (!time) return;
    if (WCE_FAULT()) {
        *time = SYSTEMTIME{};
        return;
    }
    fill(time, wce::clock::utcToLocal(wce::clock::nowUtcMilliseconds()));
}

void WINAPI GetSystemTime(LPSYSTEMTIME time) {
    if (!time) return;
    if (WCE_FAULT()) {
        *time = SYSTEMTIME{};
        return;
    }
    fill(time, wce::clock::utcFields(wce::clock::nowUtcMilliseconds()));
}

BOOL WINAPI SetLocalTime(const SYSTEMTIME* time) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The null test has to come first because the later operands read through the pointer.
    // wDayOfWeek is neither checked nor used, since the date alone fixes the weekday.
    if (!time ||
        !wce::clock::validLocalFields(time->wYear, time->wMonth, time->wDay, time->wHour, time->wMinute,
                                      time->wSecond) ||
        time->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::clock::LocalTime local;
    local.year = time->wYear;
    local.month = time->wMonth;
    local.day = time->wDay;
    local.hour = time->wHour;
    local.minute = time->wMinute;
    local.second = time->wSecond;
    local.millisecond = time->wMilliseconds;
    wce::clock::setUtcMilliseconds(wce::clock::localToUtc(local));
    return TRUE;
}

DWORD WINAPI GetTickCount(void) {
    if (WCE_FAULT()) return 0;
    return wce::clock::tickCount();
}

void WINAPI Sleep(DWORD milliseconds) {
    if (WCE_FAULT()) return;
    // On a frozen clock the call returns at once, as it does for zero, so the thread doesn't wait
    // in real time while device time stands still.
    if (!wce::clock::sleepPasses() || milliseconds == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
}
