// Reads one .ics file into events. The text is cut into its components by
// line first, so that a component libical cannot make sense of is skipped
// with a warning naming the file and the line it starts on, and the rest of
// the file still loads.
#pragma once
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "store/event.h"

namespace pim {

struct ParsedFile {
    std::vector<Event> events;
    // Zones of the file's VTIMEZONE components and of the system database
    // that its events point at; they live as long as the events.
    std::vector<ZonePtr> zones;
};

std::shared_ptr<const ParsedFile> readCalendarText(const std::string& text, const std::string& fileName,
                                                   std::ostream& warnings);

} // namespace pim
