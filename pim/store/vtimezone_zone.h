// A zone defined by a VTIMEZONE component of a calendar file. Its offsets
// come from a table of its changes, made from the component's observances
// once for the years asked about and widened only when a time outside them
// is asked.
//
// Where the file's changes do not reach (before the first, or after the
// year of the last when none of its rules goes on for ever), the zone of the
// same name in the system's database answers, if there is one. A zone with
// a single offset reaches everywhere: it says that offset holds for ever.
#pragma once
#include <libical/ical.h>

#include "store/zone.h"

namespace pim {

// A real zone changes its offset a few times a year at most; an observance
// whose onsets come more often is refused rather than expanded.
constexpr int kMostChangesInAYear = 6;

// Takes the component; null when libical cannot make a zone of it, or when
// an observance changes the offset more often than kMostChangesInAYear, and
// then *refusedPart is its place among the component's STANDARD and
// DAYLIGHT parts (0 for the first). database answers where the file's
// changes do not reach; it may be null.
ZonePtr zoneFromVtimezone(icalcomponent* vtimezone, const std::string& tzid, ZonePtr database = nullptr,
                          int* refusedPart = nullptr);

} // namespace pim
