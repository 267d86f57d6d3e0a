// What a first look at a VEVENT's text tells: whether it is plain (every
// line well formed and every value the store reads certain to read without a
// problem, no recurrence; nested components, alarms say, are passed over as
// the reader passes over them), and if so when it starts and how long it can
// last. A plain event need not be read until a query can reach its start;
// anything else is read when the file is, so that what is wrong with it is
// reported then, whether or not a query reaches it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pim {

struct EventFacts {
    bool plain = false;
    // DTSTART's wall time as written (for a UTC time, UTC): less than a day
    // and a half from its wall time in any zone.
    int64_t writtenStart = 0;
    // An upper bound of the length of its occurrence in seconds.
    int64_t longest = 0;
    // What identifies it among versions of the same component (see event.h):
    // UID as written (a plain event's has no escapes), SEQUENCE and stamp.
    std::string_view uid;
    int64_t sequence = 0;
    int64_t stamp = 0;
};

// knownZone tells whether a TZID names a zone the event can be read in.
// When kept is given, the lines the store reads of a plain event (folds
// joined, every other property and nested component left out) are added to
// it, each ending in LF, from its BEGIN line to its END line: the reader
// reads from them what it would read from the whole text, and they are never
// longer than the component's text. The facts' uid then points into kept,
// which must not grow beyond its capacity while the facts are in use. For
// an event that is not plain, kept is left as it was.
EventFacts eventFacts(std::string_view component, const std::function<bool(const std::string&)>& knownZone,
                      std::string* kept = nullptr);

} // namespace pim
