#include <tchar.h>

#include <utility>

#include "core/last_answer.h"
#include "device_clock.h"

namespace {

// The runtime converts instants from 1970-01-01 00:00:00 up to
// 3000-12-31 23:59:59 UTC and refuses everything else.
constexpr __time64_t kLastConvertible = 32535215999;

// Filled at every log line's stamp: reached straight from the thread pointer.
thread_local struct tm conversionBuffer __attribute__((tls_model("initial-exec")));

struct tm* toTm(const wce::clock::LocalTime& time) {
    struct tm& out = conversionBuffer;
    out = {};
    // struct tm counts years from 1900 and months from 0.
    out.tm_year = static_cast<int>(time.year - 1900);
    out.tm_mon = time.month - 1;
    out.tm_mday = time.day;
    out.tm_hour = time.hour;
    out.tm_min = time.minute;
    out.tm_sec = time.second;
    out.tm_wday = time.dayOfWeek;
    out.tm_yday = time.dayOfYear;
    out.tm_isdst = time.daylight ? 1 : 0;
    return &out;
}

bool convertible(const __time64_t* time) { return time && *time >= 0 && *time <= kLastConvertible; }

} // namespace

extern "C" {

__time64_t _time64(__time64_t* out) {
    __time64_t now = wce::clock::nowUtcSeconds();
    if (out) *out = now;
    return now;
}

struct tm* _localtime64(const __time64_t* time) {
    if (!convertible(time)) return nullptr;
    // Every log line breaks down the same second: each thread keeps the
    // fields of the instant it asked last, under the zone's generation read
    // before the zone, and copies them into the buffer, which the caller may
    // have written over since.
    thread_local wce::LastAnswer<std::pair<unsigned, __time64_t>, struct tm> last
        __attribute__((tls_model("initial-exec")));
    const std::pair<unsigned, __time64_t> asked{wce::clock::zoneGeneration(), *time};
    if (const struct tm* kept = last.find(asked)) {
        conversionBuffer = *kept;
        return &conversionBuffer;
    }
    struct tm* out = toTm(wce::clock::utcToLocal(*time * 1000));
    last.keep(asked, *out);
    return out;
}

struct tm* _gmtime64(const __time64_t* time) {
    if (!convertible(time)) return nullptr;
    return toTm(wce::clock::utcFields(*time * 1000));
}
}
