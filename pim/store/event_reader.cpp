/*
 * Fills an Event from a component's lines in one pass, then decides whether what was found makes
 * an event. The loop in readEventText picks a reader by property, and times from single-valued
 * lines and lists alike go through timePoint, which parses the value and has zonedPoint anchor it.
 * Problems travel as text, empty meaning success, and the loop turns each into a warning. The
 * conditions that cost the whole event are judged only after the last line, since a later line can
 * make up for a broken one.
 */
#include "store/event_reader.h"

#include <algorithm>

#include "store/component_scan.h"
#include "store/property_line.h"
#include "store/property_values.h"
#include "wce/diagnostics.h"

namespace pim {

std::string quotedZone(const std::string& name) {
    if (name.size() <= kLongestZoneName) return "\"" + name + "\"";
    return quotedValue(name) + " (" + std::to_string(name.size()) + " characters)";
}

namespace {

// Empty text on success, else what is wrong.
std::string zonedPoint(const WrittenTime& time, const ContentLine& line, const ZoneLookup& zoneNamed,
                       TimePoint* point) {
    // The wall time is stored before the zone is known, so after a failure point may be half
    // filled. Callers go by the returned text, not by the point.
    point->wall = time.wall;
    point->zone = nullptr;
    // Dates and UTC times are settled before TZID is looked at, so a TZID beside them is ignored,
    // even one naming an unknown zone.
    if (time.isDate) {
        point->anchor = Anchor::Date;
        return {};
    }
    if (time.isUtc) {
        point->anchor = Anchor::Utc;
        return {};
    }
    const std::optional<std::string_view> tzid = line.parameter("TZID");
    // An empty TZID counts as none: the time floats.
    if (!tzid || tzid->empty()) {
        point->anchor = Anchor::Floating;
        return {};
    }
    const std::string name(*tzid);
    const Zone* zone = zoneNamed(name);
    if (!zone) return "unknown time zone " + quotedZone(name);
    point->anchor = Anchor::Zoned;
    point->zone = zone;
    return {};
}

std::string timePoint(std::string_view value, const ContentLine& line, const ZoneLookup& zoneNamed,
                      TimePoint* point) {
    std::string problem;
    const std::optional<WrittenTime> time = readWrittenTime(value, &problem);
    if (!time) return problem;
    return zonedPoint(*time, line, zoneNamed, point);
}

// Calls each(value) for the comma-separated values of a list; stops at the
// first problem it returns.
template <typename Each> std::string forEachListValue(std::string_view list, Each each) {
    for (size_t begin = 0;;) {
        const size_t comma = list.find(',', begin);
        std::string_view value =
            list.substr(begin, comma == std::string_view::npos ? list.npos : comma - begin);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        // A trailing comma counts as a value: "a," gives "a", then an empty piece and this
        // problem. A wholly empty list ends here too.
        if (value.empty()) return "an empty value in the list";
        if (std::string problem = each(value); !problem.empty()) return problem;
        if (comma == std::string_view::npos) return {};
        begin = comma + 1;
    }
}

} // namespace

std::string readTimeLine(const ContentLine& line, const ZoneLookup& zoneNamed, TimePoint* point) {
    return timePoint(line.value, line, zoneNamed, point);
}

std::string readRdateList(const ContentLine& line, const ZoneLookup& zoneNamed, std::vector<ExtraDate>& out) {
    return forEachListValue(line.value, [&](std::string_view value) -> std::string {
        ExtraDate extra;
        // Without a slash, substr takes the whole value as the start, and the extra date has no
        // end of its own.
        const size_t slash = value.find('/');
        if (std::string problem = timePoint(value.substr(0, slash), line, zoneNamed, &extra.start);
            !problem.empty())
            return problem;
        if (slash != std::string_view::npos) {
            const std::string_view second = value.substr(slash + 1);
            std::string problem;
            // The first character tells a length from an end time. With 20240101T090000Z/PT1H the
            // second part starts with P, so the end is the start plus 3600 seconds. The test for
            // empty must come first, as second[0] is read after it.
            if (!second.empty() && (second[0] == 'P' || second[0] == '+' || second[0] == '-')) {
                // A period given by its length ends that exact time later.
                const std::optional<Duration> length = readDuration(second, &problem);
                if (!length) return problem;
                // Copying the start gives the end the same anchor and zone; only its wall time
                // then moves.
                extra.end = extra.start;
                extra.end.wall += durationSeconds(*length);
            } else if (problem = timePoint(second, line, zoneNamed, &extra.end); !problem.empty()) {
                return problem;
            }
            extra.hasEnd = true;
        }
        out.push_back(extra);
        return {};
    });
}

std::string readExdateList(const ContentLine& line, const ZoneLookup& zoneNamed,
                           std::vector<TimePoint>& out) {
    return forEachListValue(line.value, [&](std::string_view value) {
        TimePoint point;
        std::string wrong = timePoint(value, line, zoneNamed, &point);
        if (wrong.empty()) out.push_back(point);
        return wrong;
    });
}

namespace {

std::string readRule(const ContentLine& line, Event& event) {
    recurrence::RuleProblem problem = recurrence::RuleProblem::None;
    std::optional<recurrence::RecurrenceRule> rule = recurrence::readRecurrenceRule(line.value, &problem);
    // The two named problems are tested before the missing rule, so that the warning gives the
    // precise reason and not just the quoted text.
    if (problem == recurrence::RuleProblem::NoFrequency) return "no FREQ";
    if (problem == recurrence::RuleProblem::NoSuchUntil) return "UNTIL is no such day or time";
    if (!rule) return quotedValue(line.value, 60) + " is not a rule";
    SeriesRule read;
    read.hasUntil = rule->hasUntil;
    // UNTIL moves out of the rule into the series, with its own anchor, because it may be on
    // another clock than DTSTART. Clearing hasUntil keeps the rule itself unbounded, and must
    // happen before the rule is moved away below.
    if (rule->hasUntil) {
        read.until.wall = rule->untilWall;
        read.until.anchor = rule->untilIsDate  ? Anchor::Date
                            : rule->untilIsUtc ? Anchor::Utc
                                               : Anchor::Floating;
        rule->hasUntil = false;
    }
    read.rule = std::move(*rule);
    event.rules.push_back(std::move(read));
    return {};
}

} // namespace

// Expects a fresh Event: rules and dates are appended, and a subject already present would be
// kept. When the returned text is not empty, event holds only what was read on the way and must
// not be used.
std::string readEventText(std::string_view text, int firstLine, const ZoneLookup& zoneNamed, Event& event,
                          std::vector<LineWarning>& warnings) {
    bool haveStart = false, haveEnd = false, haveDuration = false, haveUid = false;
    bool haveRecurrenceId = false, haveSequence = false, haveStamp = false, haveModified = false;
    std::string startProblem, recurrenceIdProblem;
    int64_t stamp = 0, modified = 0;
    forEachOwnLine(text, [&](std::string_view raw, int row, const ContentLine& line, const std::string& cut) {
        if (row == 0) return true; // BEGIN:VEVENT
        const int lineNumber = firstLine + row;
        // A line already found broken skips the switch but still reaches the warning below, so a
        // broken DTSTART is remembered as the start's problem.
        std::string problem = cut;
        // The first usable one of a property given once counts.
        auto firstTime = [&](bool& have, TimePoint& point) {
            // Once a usable value is found, later lines of that property are not even parsed and
            // so give no warning. A failed one leaves have false, and the next line gets its
            // chance.
            if (have) return;
            problem = timePoint(line.value, line, zoneNamed, &point);
            have = problem.empty();
        };
        if (problem.empty()) {
            switch (line.property) {
            case PropertyName::Dtstart:
                firstTime(haveStart, event.start);
                break;
            case PropertyName::Dtend:
                firstTime(haveEnd, event.end);
                break;
            case PropertyName::Duration:
                if (!haveDuration) {
                    const std::optional<Duration> duration = readDuration(line.value, &problem);
                    if (duration) event.duration = *duration;
                    haveDuration = duration.has_value();
                }
                break;
            case PropertyName::Summary:
                if (!event.hasSubject) event.subject = wce::widen(readText(line.value));
                event.hasSubject = true;
                break;
            case PropertyName::Uid:
                if (!haveUid) event.uid = readText(line.value);
                haveUid = true;
                break;
            case PropertyName::Rrule:
                problem = readRule(line, event);
                break;
            case PropertyName::Rdate: {
                // Values are gathered apart first, since the list reader leaves those before a bad
                // one in its output. If the second of three is bad, none of the line's dates reach
                // the event.
                std::vector<ExtraDate> dates;
                problem = readRdateList(line, zoneNamed, dates);
                if (problem.empty()) event.rdates.insert(event.rdates.end(), dates.begin(), dates.end());
                break;
            }
            case PropertyName::Exdate: {
                std::vector<TimePoint> dates;
                problem = readExdateList(line, zoneNamed, dates);
                if (problem.empty()) event.exdates.insert(event.exdates.end(), dates.begin(), dates.end());
                break;
            }
            case PropertyName::RecurrenceId:
                // Leaving early also keeps the RANGE of a second RECURRENCE-ID from changing what
                // the first one said.
                if (haveRecurrenceId) break;
                firstTime(haveRecurrenceId, event.recurrenceId);
                if (const std::optional<std::string_view> range = line.parameter("RANGE"))
                    event.thisAndFuture = haveRecurrenceId && sameName(*range, "THISANDFUTURE");
                break;
            case PropertyName::Sequence:
                // Unlike the times above, a repeated SEQUENCE or stamp is still parsed, so a bad
                // repeat is warned of although the first good value stands.
                if (const std::optional<int64_t> value = readInteger(line.value, &problem);
                    value && !haveSequence)
                    event.sequence = *value, haveSequence = true;
                break;
            case PropertyName::Dtstamp:
            case PropertyName::LastModified: {
                const bool ofStamp = line.property == PropertyName::Dtstamp;
                bool& have = ofStamp ? haveStamp : haveModified;
                if (const std::optional<WrittenTime> time = readWrittenTime(line.value, &problem);
                    time && !have)
                    (ofStamp ? stamp : modified) = time->wall, have = true;
                break;
            }
            default:
                break;
            }
        }
        if (problem.empty()) return true;
        const std::string label = lineLabel(raw);
        // For the two properties that can cost the event, the first problem is kept as the reason
        // to return.
        if (label == "DTSTART" && startProblem.empty()) startProblem = problem;
        if (label == "RECURRENCE-ID" && recurrenceIdProblem.empty()) recurrenceIdProblem = problem;
        warnings.push_back({lineNumber, "ignoring " + label + ": " + problem});
        return true;
    });
    if (!haveStart) return startProblem.empty() ? "no DTSTART" : "DTSTART: " + startProblem;
    // A replacement whose instance is unknown would otherwise pass for an event of its own. A
    // usable RECURRENCE-ID on another line outweighs the broken one.
    if (!haveRecurrenceId && !recurrenceIdProblem.empty()) return "RECURRENCE-ID: " + recurrenceIdProblem;
    event.hasEnd = haveEnd;
    // DTEND wins when both are given, so at most one of the two flags is set; the duration that
    // lost is zeroed.
    event.hasDuration = haveDuration && !haveEnd;
    if (!event.hasDuration) event.duration = Duration{};
    event.isOverride = haveRecurrenceId;
    // Either time may be missing and is then 0, so the maximum is the one given, or the later of
    // two.
    event.stamp = std::max(stamp, modified);
    return {};
}

} // namespace pim
