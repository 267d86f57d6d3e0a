// A zone defined by a VTIMEZONE component of a calendar file. Its offsets
// come from a table of its changes, made from the component's observances
// once for the years asked about and widened only when a time outside them
// is asked.
#pragma once
#include <libical/ical.h>

#include "store/zone.h"

namespace pim {

// Takes the component; null when libical cannot make a zone of it.
ZonePtr zoneFromVtimezone(icalcomponent* vtimezone, const std::string& tzid);

} // namespace pim
