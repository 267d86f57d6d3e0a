// The instances of one recurrence rule (RFC 5545 RRULE, as recurrence_rule.h
// reads it) in the wall clock of its DTSTART, on the proleptic Gregorian calendar.
// Times are whole seconds since 1970-01-01 00:00 of that wall clock; which
// zone the clock belongs to, and how an instance becomes an instant, is the
// caller's business.
//
// DTSTART is always the first instance, and COUNT counts it, whether or not
// the rule would produce it. Instances come in order, each once, up to the
// rule's end: COUNT, UNTIL (read as a wall time of the same clock, inclusive;
// a DATE includes its whole day), or the end of the year 9999. A rule that
// goes a whole 400-year cycle of the calendar without an instance (the 30th
// of February, say) has none after it, and ends there.
#pragma once
#include <cstdint>
#include <memory>

#include "store/recurrence/recurrence_rule.h"

namespace pim::recurrence {

struct ExpanderState;

class RuleExpander {
public:
    // dateOnly: DTSTART is a DATE (start is its midnight); the rule's hours,
    // minutes and seconds then do not apply and every instance is a midnight.
    RuleExpander(const RecurrenceRule& rule, int64_t start, bool dateOnly);
    ~RuleExpander();
    RuleExpander(RuleExpander&&) noexcept;
    RuleExpander& operator=(RuleExpander&&) noexcept;

    // Makes the next instance the first at or after from (from anywhere: the
    // expander starts over). Without COUNT it goes straight to the period of
    // the rule's frequency and interval that holds from; with COUNT the
    // instances before from are counted in whole periods or days, not listed.
    void seek(int64_t from);
    // The next instance, or false once the series has ended.
    bool next(int64_t& wall);

private:
    std::unique_ptr<ExpanderState> state_;
};

} // namespace pim::recurrence
