/*
 * Holds the device clock's state and answers what time it is, how many ticks have passed and
 * whether sleeping takes time. A live clock is computed on demand from the machine's clock plus an
 * offset, while a frozen one returns stored values. One mutex guards the state, and the host
 * functions for freezing, setting and advancing change it under that lock.
 */
#include "device_clock.h"

#include <chrono>
#include <mutex>

#include "tick_count.h"
#include "wce/host.h"

namespace wce::clock {

namespace {

// The device clock is the machine's real clock shifted by an offset (set
// when the device's time is set), or, once frozen, a fixed instant that
// moves only when told to.
struct ClockState {
    bool frozen = false;
    int64_t frozenUtc = 0;
    int64_t offset = 0;
    int64_t frozenTicks = 0;
};

// Allocated once and never destroyed, so threads still running during process exit can go on using
// the mutex; the same holds for state(). The mutex is not recursive, so code holding it must not
// call a function that locks it again.
std::mutex& clockMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
ClockState& state() {
    static auto* clock = new ClockState;
    return *clock;
}

int64_t realUtcMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t steadyMilliseconds() {
    using namespace std::chrono;
    // Ticks count from the first call, not from machine start, and a steady clock keeps them
    // unaffected by changes to the system time.
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

bool localInstant(int year, int month, int day, int hour, int minute, int second, int64_t* utc,
                  std::string* error) {
    // On failure the instant is left unwritten, so callers must test the result before using it.
    if (!validLocalFields(year, month, day, hour, minute, second)) {
        if (error) *error = "not a valid date and time";
        return false;
    }
    LocalTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    local.second = second;
    *utc = localToUtc(local);
    return true;
}

} // namespace

int64_t nowUtcMilliseconds() {
    std::lock_guard lock(clockMutex());
    return state().frozen ? state().frozenUtc : realUtcMilliseconds() + state().offset;
}

int64_t nowUtcSeconds() {
    int64_t ms = nowUtcMilliseconds();
    // Rounds down rather than toward zero: -1 ms gives 0 - 1 = -1 second, while -1000 ms has no
    // remainder and stays -1.
    return ms / 1000 - (ms % 1000 < 0);
}

void setUtcMilliseconds(int64_t utcMilliseconds) {
    std::lock_guard lock(clockMutex());
    if (state().frozen)
        state().frozenUtc = utcMilliseconds;
    else
        state().offset = utcMilliseconds - realUtcMilliseconds();
}

// Setting the clock does not move the tick count (as on Windows); only time
// that passes does, and on a frozen clock only advanceClock makes time pass.
uint32_t tickCount() {
    std::lock_guard lock(clockMutex());
    // The cast keeps the low 32 bits, which produces the wrap to 0 after 4294967295.
    return static_cast<uint32_t>(state().frozen ? state().frozenTicks : steadyMilliseconds());
}

bool sleepPasses() {
    std::lock_guard lock(clockMutex());
    return !state().frozen;
}

} // namespace wce::clock

namespace wce::host {

bool freezeClock(int year, int month, int day, int hour, int minute, int second, std::string* error) {
    int64_t utc;
    if (!clock::localInstant(year, month, day, hour, minute, second, &utc, error)) return false;
    std::lock_guard lock(clock::clockMutex());
    // Ticks are captured only on the change from live to frozen. Freezing again at another time
    // keeps the ticks already accumulated.
    if (!clock::state().frozen) clock::state().frozenTicks = clock::steadyMilliseconds();
    clock::state().frozen = true;
    clock::state().frozenUtc = utc;
    return true;
}

bool setClock(int year, int month, int day, int hour, int minute, int second, std::string* error) {
    int64_t utc;
    if (!clock::localInstant(year, month, day, hour, minute, second, &utc, error)) return false;
    clock::setUtcMilliseconds(utc);
    return true;
}

void advanceClock(int64_t seconds) {
    std::lock_guard lock(clock::clockMutex());
    clock::ClockState& s = clock::state();
    if (s.frozen) {
        s.frozenUtc += seconds * 1000;
        // Moving a frozen clock backwards changes the date but not the ticks, so the tick count
        // doesn't run backwards.
        if (seconds > 0) s.frozenTicks += seconds * 1000;
    } else {
        // A live clock shifts its offset only; its ticks keep following the steady clock.
        s.offset += seconds * 1000;
    }
}

bool clockFrozen() {
    std::lock_guard lock(clock::clockMutex());
    return clock::state().frozen;
}

int64_t clockNow() { return clock::nowUtcSeconds(); }

} // namespace wce::host
