// Time zones as the store needs them: the offset in force at an instant, and
// the instant of a wall-clock time with RFC 5545's reading of the two
// change-over cases.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pim {

class Zone {
public:
    virtual ~Zone() = default;
    // Seconds east of UTC at the instant utc.
    virtual int offsetAt(int64_t utc) const = 0;
    virtual std::string name() const = 0;

    int64_t toWall(int64_t utc) const { return utc + offsetAt(utc); }
    // A wall time that occurs twice is its first occurrence; one that falls
    // into a gap is read with the offset in force before the gap.
    int64_t toUtc(int64_t wall) const;
};

using ZonePtr = std::shared_ptr<const Zone>;

ZonePtr utcZone();
// An IANA name, or a Windows zone name, from the system's zone database;
// null when neither is known.
ZonePtr systemZone(const std::string& name);
// Longer TZIDs are no zone's; they are neither looked up nor quoted whole.
constexpr size_t kLongestZoneName = 256;
// The zone of the system's database a calendar file's TZID names, if any:
// the name itself, or what follows a path some producers put before it.
ZonePtr tzidZone(const std::string& tzid);
// The device's zone: the name given, else $TZ, else the machine's own zone.
ZonePtr deviceZone(const std::string& name);

} // namespace pim
