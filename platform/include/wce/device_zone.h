// The emulated device's time zone, for code that converts times itself (the
// appointment store reads iCalendar times into it). The Windows API offers
// only offsets, not the zone's rules.
#pragma once
#include <memory>
#include <string>

#include <unicode/timezone.h>

namespace wce::host {
// The IANA name ("Europe/Ljubljana") that the host set, else the machine's.
std::string timeZone();
// The rules of a zone as the device takes it: an IANA name, or a POSIX TZ
// rule as glibc reads $TZ ("CET-1CEST,M3.5.0,M10.5.0/3"); null for neither.
std::unique_ptr<icu::TimeZone> zoneRules(const std::string& name);
} // namespace wce::host
