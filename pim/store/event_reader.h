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

struct ContentLine;

// The time of a DTSTART, DTEND or RECURRENCE-ID line, in the zone its TZID
// names; empty text, or what is wrong with it.
std::string readTimeLine(const ContentLine& line, const ZoneLookup& zoneNamed, TimePoint* point);

// The values of an RDATE or EXDATE line (a comma-separated list of times,
// an RDATE's possibly periods), added to out; empty text, or what is wrong
// with the first value that does not read, and then out holds those before
// it. The first look at a series and its full reading read them alike.
std::string readRdateList(const ContentLine& line, const ZoneLookup& zoneNamed, std::vector<ExtraDate>& out);
std::string readExdateList(const ContentLine& line, const ZoneLookup& zoneNamed, std::vector<TimePoint>& out);

// Empty text when the component is an event; else why it is not, and the
// warnings are of no use. firstLine is the line of its BEGIN:VEVENT.
std::string readEventText(std::string_view text, int firstLine, const ZoneLookup& zoneNamed, Event& event,
                          std::vector<LineWarning>& warnings);

} // namespace pim
