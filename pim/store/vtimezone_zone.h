// A zone defined by a VTIMEZONE component of a calendar file.
#pragma once
#include <libical/ical.h>

#include "store/zone.h"

namespace pim {

// Takes the component; null when libical cannot make a zone of it.
ZonePtr zoneFromVtimezone(icalcomponent* vtimezone, const std::string& tzid);

} // namespace pim
