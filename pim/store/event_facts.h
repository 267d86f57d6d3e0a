// What a first look at a VEVENT's text tells: whether it can wait (every
// line well formed and every value the store reads certain to read without a
// problem; nested components, alarms say, are passed over as the reader
// passes over them), and if so when it starts, how long it can last, for a
// series between which times its instances lie, and for an override the
// instance it replaces. An override of every later instance (RANGE) does
// not wait: it moves the series' instances where they could not be told. Such an
// event need not be read until a query can reach one of its instances;
// anything else is read when the file is, so that what is wrong with it is
// reported then, whether or not a query reaches it.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "store/event_reader.h"

namespace pim {

struct EventFacts {
    bool deferrable = false;
    // RRULE or RDATE given: a series.
    bool recurring = false;
    // DTSTART's wall time as written (for a UTC time, UTC): less than a day
    // and a half from its wall time in any zone.
    int64_t writtenStart = 0;
    // An upper bound of the length of its occurrence in seconds.
    int64_t longest = 0;
    // A series' instances lie within [earliest, latest] of its own wall
    // clock (that of DTSTART); latest is kOpenEnded when no bound is known.
    int64_t earliest = 0;
    int64_t latest = 0;
    static constexpr int64_t kOpenEnded = std::numeric_limits<int64_t>::max();
    // RECURRENCE-ID given (an override is no series): the instance it replaces.
    bool isOverride = false;
    TimePoint recurrenceId;
    // What identifies it among versions of the same component (see event.h):
    // UID as written (a deferrable event's has no escapes), SEQUENCE and
    // stamp.
    std::string_view uid;
    int64_t sequence = 0;
    int64_t stamp = 0;
};

// zoneNamed gives the zone a TZID names, as the reader of the event finds
// it. When kept is given, the lines the store reads of a deferrable event
// (folds joined, every other property and nested component left out) are
// added to it, each ending in LF, from its BEGIN line to its END line: the
// reader reads from them what it would read from the whole text but for
// SEQUENCE, DTSTAMP and LAST-MODIFIED, whose values the facts hold (the
// event read from them takes its sequence and stamp from the facts), and
// they are never longer than the component's text. The facts' uid then points
// into kept, which must not grow beyond its capacity while the facts are in
// use. For an event that cannot wait, kept is left as it was.
EventFacts eventFacts(std::string_view component, const ZoneLookup& zoneNamed, std::string* kept = nullptr);

} // namespace pim
