#include "device_clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "tick_count.h"
#include "wce/host.h"

namespace wce::clock {

namespace {

// The device clock is the machine's real clock shifted by an offset (set
// when the device's time is set), or, once frozen, a fixed instant that
// moves only when told to. Changes are made under clockMutex; reading the
// time (every log line asks for it) takes no lock: a change makes the
// sequence odd while it writes, and a reader that saw it odd or moved reads
// again.
struct ClockState {
    std::atomic<bool> frozen{false};
    std::atomic<int64_t> frozenUtc{0};
    std::atomic<int64_t> offset{0};
    std::atomic<int64_t> frozenTicks{0};
    std::atomic<uint32_t> sequence{0};
};

std::mutex& clockMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
// Only atomics: made before any code runs and never destroyed.
constinit ClockState clockState;
ClockState& state() { return clockState; }

// Writes the fields of a change, under clockMutex, between the two moves of
// the sequence.
class ClockChange {
public:
    ClockChange() : lock_(clockMutex()), state_(state()) {
        state_.sequence.store(state_.sequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    ~ClockChange() {
        state_.sequence.store(state_.sequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    ClockChange(const ClockChange&) = delete;
    ClockChange& operator=(const ClockChange&) = delete;
    ClockState* operator->() const { return &state_; }

private:
    std::lock_guard<std::mutex> lock_;
    ClockState& state_;
};

// Whether the clock is frozen, and its frozen instant or its offset, as one
// change left them.
struct ClockReading {
    bool frozen;
    int64_t value;
};
ClockReading readClock() {
    const ClockState& s = state();
    for (;;) {
        const uint32_t before = s.sequence.load(std::memory_order_acquire);
        const bool frozen = s.frozen.load(std::memory_order_relaxed);
        const int64_t value =
            frozen ? s.frozenUtc.load(std::memory_order_relaxed) : s.offset.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && s.sequence.load(std::memory_order_relaxed) == before) return {frozen, value};
    }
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
    const ClockReading clock = readClock();
    return clock.frozen ? clock.value : realUtcMilliseconds() + clock.value;
}

int64_t nowUtcSeconds() {
    int64_t ms = nowUtcMilliseconds();
    // Rounds down rather than toward zero: -1 ms gives 0 - 1 = -1 second, while -1000 ms has no
    // remainder and stays -1.
    return ms / 1000 - (ms % 1000 < 0);
}

void setUtcMilliseconds(int64_t utcMilliseconds) {
    ClockChange change;
    if (change->frozen)
        change->frozenUtc = utcMilliseconds;
    else
        change->offset = utcMilliseconds - realUtcMilliseconds();
}

// Setting the clock does not move the tick count (as on Windows); only time
// that passes does, and on a frozen clock only advanceClock makes time pass.
uint32_t tickCount() {
    std::lock_guard lock(clockMutex());
    return static_cast<uint32_t>(state().frozen ? state().frozenTicks.load() : steadyMilliseconds());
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
    clock::ClockChange change;
    if (!change->frozen) change->frozenTicks = clock::steadyMilliseconds();
    change->frozen = true;
    change->frozenUtc = utc;
    return true;
}

bool setClock(int year, int month, int day, int hour, int minute, int second, std::string* error) {
    int64_t utc;
    if (!clock::localInstant(year, month, day, hour, minute, second, &utc, error)) return false;
    clock::setUtcMilliseconds(utc);
    return true;
}

void advanceClock(int64_t seconds) {
    clock::ClockChange change;
    if (change->frozen) {
        change->frozenUtc = change->frozenUtc + seconds * 1000;
        if (seconds > 0) change->frozenTicks = change->frozenTicks + seconds * 1000;
    } else {
        change->offset = change->offset + seconds * 1000;
    }
}

bool clockFrozen() {
    std::lock_guard lock(clock::clockMutex());
    return clock::state().frozen;
}

int64_t clockNow() { return clock::nowUtcSeconds(); }

} // namespace wce::host
