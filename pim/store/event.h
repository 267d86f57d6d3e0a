// One VEVENT as the store keeps it after reading: what the calendar item can
// be asked about (subject, start, end, all-day) and what its recurrence set
// is made of.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/recurrence/recurrence_rule.h"
#include "store/zone.h"

namespace pim {

// How a time of the file is anchored. Floating times and dates are the same
// wall time in every zone, so they are read in the device's own zone.
enum class Anchor { Date, Floating, Utc, Zoned };

struct TimePoint {
    Anchor anchor = Anchor::Floating;
    int64_t wall = 0;           // for Utc, the UTC time itself
    const Zone* zone = nullptr; // Zoned only

    bool anchored() const { return anchor == Anchor::Utc || anchor == Anchor::Zoned; }
    int64_t utc() const { return anchor == Anchor::Zoned ? zone->toUtc(wall) : wall; }
};

// RFC 5545 durations: weeks and days are nominal (calendar days, the same
// wall time on the far side of a change-over), hours and less are exact.
struct Duration {
    int64_t nominalDays = 0;
    int64_t exactSeconds = 0;
};

struct ExtraDate {
    TimePoint start; // in the event's own frame (see Event::frameOf)
    bool hasEnd = false;
    TimePoint end; // a PERIOD's end
};

// One RRULE and its UNTIL, which the store applies itself, on the instants.
struct SeriesRule {
    recurrence::RecurrenceRule rule; // without its UNTIL
    bool hasUntil = false;
    TimePoint until;
};

struct Event {
    std::u16string subject;
    bool hasSubject = false; // SUMMARY given, even empty
    std::string uid;
    // What tells versions of one component apart: the highest SEQUENCE, then
    // the latest DTSTAMP or LAST-MODIFIED (a UTC time, 0 when neither is
    // given) is the newest.
    int64_t sequence = 0;
    int64_t stamp = 0;
    TimePoint start;
    // Exactly one of: an explicit end, a duration, or neither.
    bool hasEnd = false;
    TimePoint end;
    bool hasDuration = false;
    Duration duration;

    // The recurrence set is the union of every RRULE's (one SHOULD be the
    // most, but files give more), the RDATEs and DTSTART.
    std::vector<SeriesRule> rules;
    std::vector<ExtraDate> rdates;
    std::vector<TimePoint> exdates;

    bool isOverride = false; // carries RECURRENCE-ID
    TimePoint recurrenceId;
    // RANGE=THISANDFUTURE: the override changes every later instance too.
    bool thisAndFuture = false;

    bool recurring() const { return !rules.empty() || !rdates.empty(); }
    bool allDay() const { return start.anchor == Anchor::Date; }
};

} // namespace pim
