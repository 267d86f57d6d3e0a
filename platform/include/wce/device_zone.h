// The emulated device's time zone, for code that converts times itself (the
// appointment store reads iCalendar times into it). The Windows API offers
// only offsets, not the zone's rules.
#pragma once
#include <string>

namespace wce::host {
// The IANA name ("Europe/Ljubljana") that the host set, else the machine's.
std::string timeZone();
} // namespace wce::host
