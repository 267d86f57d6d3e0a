// Reads the text of one VEVENT into an Event, property by property. A
// property that is broken (see property_line.h), or whose value the store
// cannot use, is left out with a warning of its own line; the event is kept
// as long as it has a usable DTSTART. Without one (or with an unusable
// RECURRENCE-ID, which leaves the instance it replaces unknown) it is no
// event, and the component is skipped. Nested components (alarms) are passed
// over unread.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/event.h"

namespace pim {

struct LineWarning {
    int line;
    std::string text;
};

// A TZID for a warning, in quotes; a long one by its start and length.
std::string quotedZone(const std::string& name);

// The zone a TZID names, or null.
using ZoneLookup = std::function<const Zone*(const std::string&)>;

// Empty text when the component is an event; else why it is not, and the
// warnings are of no use. firstLine is the line of its BEGIN:VEVENT.
std::string readEventText(std::string_view text, int firstLine, const ZoneLookup& zoneNamed, Event& event,
                          std::vector<LineWarning>& warnings);

} // namespace pim
