// The values of the properties the store reads, as RFC 5545 writes them:
// DATE and DATE-TIME, DURATION, TEXT and INTEGER. Each reader gives the value
// or says what is wrong with it; the first look at an event and its full
// reading use the same ones.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/civil_time.h"
#include "store/event.h"

namespace pim {

struct WrittenTime {
    int64_t wall = 0; // of its own clock (for a UTC time, UTC)
    int year = 0;
    bool isDate = false;
    bool isUtc = false;
};

// A value for a warning, in quotes: its first shown bytes, and "..." when
// there are more.
std::string quotedValue(std::string_view text, size_t shown = 40);

// How the problem of a well-formed time that names no day or time ends.
constexpr std::string_view kNoSuchTime = " is no such day or time";

// YYYYMMDD, or YYYYMMDDTHHMMSS with an optional Z, of a day that exists.
std::optional<WrittenTime> readWrittenTime(std::string_view text, std::string* problem);

// [+-]P then weeks, or days and/or a time part (hours, minutes, seconds in
// that order, each optional but one).
std::optional<Duration> readDuration(std::string_view text, std::string* problem);
// A duration as seconds, days taken as 24 hours.
inline int64_t durationSeconds(const Duration& duration) {
    return duration.nominalDays * kSecondsPerDay + duration.exactSeconds;
}

// TEXT with its backslash escapes resolved.
std::string readText(std::string_view text);

// An INTEGER that fits in 32 bits.
std::optional<int64_t> readInteger(std::string_view text, std::string* problem);

} // namespace pim
