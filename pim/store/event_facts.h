// What a first look at a VEVENT's text tells: whether it is plain (every
// line well formed and every value the store reads certain to read without a
// problem, no recurrence, no nested component), and if so when it starts and
// how long it can last. A plain event need not be read until a query can
// reach its start; anything else is read when the file is, so that what is
// wrong with it is reported then, whether or not a query reaches it.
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
EventFacts eventFacts(std::string_view component, const std::function<bool(const std::string&)>& knownZone);

} // namespace pim
