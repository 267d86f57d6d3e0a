#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <utility>

#include "civil_time.h"
#include "core/last_answer.h"
#include "device_clock.h"
#include "posix_zone.h"
#include "wce/host.h"

namespace wce::clock {

namespace {

struct Zone {
    Zone(std::string zoneName, std::unique_ptr<icu::TimeZone> zoneRules)
        : name(std::move(zoneName)), rules(std::move(zoneRules)) {}
    std::string name;
    std::unique_ptr<icu::TimeZone> rules;
};

// Counts the zones set, so that what a thread keeps of one zone is not
// handed out for the next.
std::atomic<unsigned> zoneGenerations{0};

std::mutex& zoneMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// An IANA name, else a POSIX TZ rule (as glibc takes $TZ); *why says what
// is wrong with a rule that is neither.
std::unique_ptr<icu::TimeZone> loadZone(const std::string& name, std::string* why = nullptr) {
    if (name.empty()) return nullptr;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    icu::UnicodeString id;
    if (zone && zone->getID(id) != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return zone;
    std::string problem;
    if (auto rule = posixRuleZone(name, &problem)) return rule;
    // A name with a digit was meant as a rule; say what is wrong with it.
    if (why && name.find_first_of("0123456789") != std::string::npos)
        *why = "not an IANA zone name, nor a POSIX rule: " + problem;
    return nullptr;
}

// "/usr/share/zoneinfo/Europe/Berlin" and ":Europe/Berlin" both name Europe/Berlin.
std::string zoneFromPath(std::string text) {
    if (!text.empty() && text[0] == ':') text.erase(0, 1);
    size_t marker = text.find("zoneinfo/");
    // The 9 is the length of "zoneinfo/", so whatever directory precedes it is dropped too. A
    // plain name passes through unchanged.
    if (marker != std::string::npos) text.erase(0, marker + 9);
    return text;
}

// Tries the TZ variable, then the target of the /etc/localtime link, then the first line of
// /etc/timezone. A source whose name ICU rejects falls through to the next, and UTC is the last
// resort.
Zone machineZone() {
    if (const char* tz = std::getenv("TZ"))
        if (auto rules = loadZone(zoneFromPath(tz))) return {zoneFromPath(tz), std::move(rules)};
    char target[512];
    ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        // readlink doesn't terminate the text, so the string is built from the returned length.
        std::string name = zoneFromPath(std::string(target, static_cast<size_t>(length)));
        if (auto rules = loadZone(name)) return {name, std::move(rules)};
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name))
        if (auto rules = loadZone(name)) return {name, std::move(rules)};
    return {"UTC", loadZone("UTC")};
}

// Callers hold zoneMutex, because setTimeZone can replace the rules behind this reference.
Zone& zone() {
    static Zone* current = new Zone(machineZone());
    return *current;
}

constexpr int64_t kMillisecondsPerDay = 86400000;

// Division rounding down, so instants before 1970 fall on the right day: floorDiv(-1, 86400000) is
// 0 - 1 = -1.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

LocalTime breakDown(int64_t wallMilliseconds) {
    int64_t days = floorDiv(wallMilliseconds, kMillisecondsPerDay);
    // With floored days this lies between 0 and 86399999 even for negative input. For -1 ms the
    // day is -1 and the remainder 86399999, which gives 1969-12-31 23:59:59.999.
    int64_t ofDay = wallMilliseconds - days * kMillisecondsPerDay;
    CivilDate date = civilFromDays(days);
    LocalTime result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    result.hour = static_cast<int>(ofDay / 3600000);
    result.minute = static_cast<int>(ofDay / 60000 % 60);
    result.second = static_cast<int>(ofDay / 1000 % 60);
    result.millisecond = static_cast<int>(ofDay % 1000);
    result.dayOfWeek = weekdayFromDays(days);
    result.dayOfYear = dayOfYear(date.year, date.month, date.day);
    return result;
}

LocalTime utcFields(int64_t utcMilliseconds) { return breakDown(utcMilliseconds); }

unsigned zoneGeneration() { return zoneGenerations.load(std::memory_order_acquire); }

LocalTime utcToLocal(int64_t utcMilliseconds) {
    // The clock is read again and again at the same moment (a frozen device
    // clock, every line of a log); each thread keeps the answer for it, asked
    // with the zone's generation read before the zone: an answer kept under a
    // generation comes from that zone or a later one, which the next
    // generation then replaces.
    thread_local LastAnswer<std::pair<unsigned, int64_t>, LocalTime> kept
        __attribute__((tls_model("initial-exec")));
    const std::pair<unsigned, int64_t> asked{zoneGenerations.load(std::memory_order_acquire),
                                             utcMilliseconds};
    if (const LocalTime* answer = kept.find(asked)) return *answer;
    int32_t raw = 0, dst = 0;
    {
        std::lock_guard lock(zoneMutex());
        UErrorCode status = U_ZERO_ERROR;
        zone().rules->getOffset(static_cast<UDate>(utcMilliseconds), false, raw, dst, status);
        if (U_FAILURE(status)) raw = dst = 0;
    }
    LocalTime result = breakDown(utcMilliseconds + raw + dst);
    result.daylight = dst != 0;
    result.offsetSeconds = (raw + dst) / 1000;
    kept.keep(asked, result);
    return result;
}

int64_t localToUtc(const LocalTime& local) {
    int64_t wall = (daysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                    local.minute * 60 + local.second) *
                       1000 +
                   local.millisecond;
    int32_t raw = 0, dst = 0;
    std::lock_guard lock(zoneMutex());
    UErrorCode status = U_ZERO_ERROR;
    // Only BasicTimeZone lets the caller choose how repeated and skipped times resolve. FORMER for
    // both picks the offset in force before the change; other zone classes get ICU's plain local
    // lookup.
    if (auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone().rules.get()))
        basic->getOffsetFromLocal(static_cast<UDate>(wall), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw,
                                  dst, status);
    else
        zone().rules->getOffset(static_cast<UDate>(wall), true, raw, dst, status);
    if (U_FAILURE(status)) raw = dst = 0;
    // Local is UTC plus both offsets, so they are subtracted here: 12:00 with raw 3600000 and dst
    // 3600000 becomes 10:00 UTC.
    return wall - raw - dst;
}

// The year limits are those of SYSTEMTIME. The month is tested before daysInMonth is called with
// it, and a leap second of 60 is refused.
bool validLocalFields(int64_t year, int month, int day, int hour, int minute, int second) {
    return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

std::string zoneName() {
    std::lock_guard lock(zoneMutex());
    return zone().name;
}

} // namespace wce::clock

namespace wce::host {

bool setTimeZone(const std::string& name, std::string* error) {
    std::string why;
    auto rules = clock::loadZone(name, &why);
    if (!rules) {
        if (error) *error = "unknown time zone \"" + name + "\"" + (why.empty() ? "" : ": " + why);
        return false;
    }
    std::lock_guard lock(clock::zoneMutex());
    clock::zone() = clock::Zone(name, std::move(rules));
    clock::zoneGenerations.fetch_add(1, std::memory_order_release);
    return true;
}

std::string timeZone() { return clock::zoneName(); }

std::unique_ptr<icu::TimeZone> zoneRules(const std::string& name) { return clock::loadZone(name); }

} // namespace wce::host
