// The device's clock and time zone, for the other platform areas: every time
// the platform reports comes from here, so freezing or moving the clock and
// changing the zone reach all of them alike.
#pragma once
#include <cstdint>
#include <string>

namespace wce::clock {

// A wall-clock time in the device zone.
struct LocalTime {
    int64_t year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4; // 0 = Sunday
    int dayOfYear = 0; // 0-based
    bool daylight = false;
    int offsetSeconds = 0; // local minus UTC
};

// Milliseconds since 1970-01-01 00:00 UTC on the device clock.
int64_t nowUtcMilliseconds();
int64_t nowUtcSeconds();

// The broken-down local time of an instant in the device zone.
LocalTime utcToLocal(int64_t utcMilliseconds);
// Moves on each time the device zone is set: what was worked out in one zone
// and kept under its generation is not handed out in the next.
unsigned zoneGeneration();
// The same fields for UTC itself (offset 0, no daylight time).
LocalTime utcFields(int64_t utcMilliseconds);
// The instant of a local wall-clock time. A time that occurs twice (the
// autumn change) is its first occurrence; one that does not exist (the spring
// gap) is read with the offset in force before the gap. Fields are taken as
// given, so a caller validates them first (see validLocalFields).
int64_t localToUtc(const LocalTime& local);
bool validLocalFields(int64_t year, int month, int day, int hour, int minute, int second);

// Moves the device clock to the instant given (frozen or not).
void setUtcMilliseconds(int64_t utcMilliseconds);

// The device zone's IANA name.
std::string zoneName();

} // namespace wce::clock
