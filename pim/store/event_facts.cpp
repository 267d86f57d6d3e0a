#include "store/event_facts.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "store/civil_time.h"
#include "store/component_scan.h"
#include "store/property_line.h"
#include "store/property_values.h"
#include "store/recurrence/rule_expander.h"

namespace pim {

namespace {

// Offsets of real zones lie within a day and a half of each other; a length
// worked out from wall times as written is that far from the exact one.
constexpr int64_t kWrittenSlack = 3 * kSecondsPerDay;

// Years whose offsets the zones in use are sure to know.
bool ordinaryYear(const WrittenTime& time) { return time.year >= 1601 && time.year <= 2999; }
bool ordinaryWall(int64_t wall) {
    static const int64_t first = wallSeconds(1601, 1, 1, 0, 0, 0), end = wallSeconds(3000, 1, 1, 0, 0, 0);
    return wall >= first && wall < end;
}

// A counted rule is stepped through to its last instance up to this many;
// beyond, the series is taken to have no end.
constexpr int64_t kMostCounted = 1000;

// The latest wall time an instance of the rule can have, or kOpenEnded.
int64_t lastInstance(const recurrence::RecurrenceRule& rule, int64_t start, bool dateOnly) {
    if (rule.hasUntil) return std::max(start, rule.untilWall + kSecondsPerDay);
    if (rule.count == 0 || rule.count > kMostCounted) return EventFacts::kOpenEnded;
    recurrence::RuleExpander expander(rule, start, dateOnly);
    int64_t last = start;
    for (int64_t wall = 0; expander.next(wall);)
        last = wall;
    return last;
}

} // namespace

EventFacts eventFacts(std::string_view component, const ZoneLookup& zoneNamed, std::string* kept) {
    EventFacts facts;
    const size_t keptBefore = kept ? kept->size() : 0;
    size_t lineAt = 0; // where the last line kept begins in kept
    auto keep = [&](std::string_view text) {
        if (!kept) return;
        lineAt = kept->size();
        kept->append(text);
        kept->push_back('\n');
    };
    bool ok = true;
    int starts = 0, ends = 0, durations = 0;
    std::optional<WrittenTime> start, end;
    std::optional<Duration> duration;
    std::optional<std::string_view> uid;
    std::optional<int64_t> sequence, stamp, modified;
    std::vector<recurrence::RecurrenceRule> rules;
    std::vector<ExtraDate> rdates;
    std::vector<TimePoint> exdates;
    std::string problem;
    // Nested components (alarms) are passed over as the reader passes over them.
    const int open = forEachOwnLine(component, [&](std::string_view text, int row, const ContentLine& line,
                                                   const std::string& wrong) {
        if (row == 0) {
            keep(text);
            return ok = text == "BEGIN:VEVENT";
        }
        if (!wrong.empty()) return ok = false;
        // What tells versions apart is in the facts.
        if (line.property != PropertyName::Other && line.property != PropertyName::Sequence &&
            line.property != PropertyName::Dtstamp && line.property != PropertyName::LastModified)
            keep(text);
        switch (line.property) {
        case PropertyName::End:
            // Nested ENDs close their components, so this one is the last line.
            return ok = line.value == "VEVENT";
        case PropertyName::Dtstart:
        case PropertyName::Dtend: {
            if (!line.onlyParameters({"TZID", "VALUE"})) return ok = false;
            std::optional<WrittenTime> time = readWrittenTime(line.value, &problem);
            if (!time || !ordinaryYear(*time)) return ok = false;
            const std::optional<std::string_view> tzid = line.parameter("TZID");
            if (tzid && !tzid->empty() && !time->isDate && !time->isUtc && !zoneNamed(std::string(*tzid)))
                return ok = false;
            (line.property == PropertyName::Dtstart ? start : end) = time;
            ++(line.property == PropertyName::Dtstart ? starts : ends);
            return true;
        }
        case PropertyName::Duration:
            duration = readDuration(line.value, &problem);
            ++durations;
            return ok = duration.has_value();
        case PropertyName::Uid:
            // A folded line is joined in a buffer of the moment: the UID is
            // taken from the kept copy of the line.
            if (!uid)
                uid = kept ? std::string_view(kept->data() + lineAt + size_t(line.value.data() - text.data()),
                                              line.value.size())
                           : line.value;
            return ok = line.value.find('\\') == std::string_view::npos;
        case PropertyName::Sequence: {
            const std::optional<int64_t> value = readInteger(line.value, &problem);
            if (!sequence) sequence = value;
            return ok = value.has_value();
        }
        case PropertyName::Dtstamp:
        case PropertyName::LastModified: {
            const std::optional<WrittenTime> time = readWrittenTime(line.value, &problem);
            auto& first = line.property == PropertyName::Dtstamp ? stamp : modified;
            if (!first && time) first = time->wall;
            return ok = time.has_value();
        }
        case PropertyName::Rrule: {
            recurrence::RuleProblem wrong = recurrence::RuleProblem::None;
            std::optional<recurrence::RecurrenceRule> rule =
                recurrence::readRecurrenceRule(line.value, &wrong);
            if (!rule || (rule->hasUntil && !ordinaryWall(rule->untilWall))) return ok = false;
            rules.push_back(std::move(*rule));
            return true;
        }
        case PropertyName::Rdate:
        case PropertyName::Exdate: {
            // Read as the reader reads them; only their bounds are kept here.
            if (!line.onlyParameters({"TZID", "VALUE"})) return ok = false;
            if (line.property == PropertyName::Exdate) {
                exdates.clear();
                if (!readExdateList(line, zoneNamed, exdates).empty()) return ok = false;
                for (const TimePoint& point : exdates)
                    if (!ordinaryWall(point.wall)) return ok = false;
                return true;
            }
            const size_t before = rdates.size();
            if (!readRdateList(line, zoneNamed, rdates).empty()) return ok = false;
            for (size_t at = before; at < rdates.size(); ++at)
                if (!ordinaryWall(rdates[at].start.wall) ||
                    (rdates[at].hasEnd && !ordinaryWall(rdates[at].end.wall)))
                    return ok = false;
            return true;
        }
        case PropertyName::RecurrenceId:
            if (facts.isOverride || !line.onlyParameters({"TZID", "VALUE"})) return ok = false;
            facts.isOverride = true;
            return ok = readTimeLine(line, zoneNamed, &facts.recurrenceId).empty() &&
                        ordinaryWall(facts.recurrenceId.wall);
        default:
            return true;
        }
    });
    if (!ok || open != 0 || starts != 1 || ends > 1 || durations > 1 ||
        (facts.isOverride && (!rules.empty() || !rdates.empty()))) {
        if (kept) kept->resize(keptBefore);
        return {};
    }
    facts.deferrable = true;
    facts.writtenStart = start->wall;
    int64_t length = 0;
    if (end)
        length = end->wall - start->wall + kWrittenSlack;
    else if (duration)
        length = durationSeconds(*duration) + 3600;
    else if (start->isDate)
        length = kSecondsPerDay;
    for (const ExtraDate& extra : rdates)
        if (extra.hasEnd) length = std::max(length, extra.end.wall - extra.start.wall + kSecondsPerDay);
    facts.longest = std::max<int64_t>(length, 0) + 2 * kSecondsPerDay;
    facts.recurring = !rules.empty() || !rdates.empty();
    if (facts.recurring) {
        // RDATEs and UNTIL may be of other clocks than DTSTART's; DTSTART is
        // an instance whatever the rules say.
        int64_t earliest = start->wall, latest = start->wall;
        for (const ExtraDate& extra : rdates) {
            earliest = std::min(earliest, extra.start.wall);
            latest = std::max(latest, extra.start.wall);
        }
        for (const recurrence::RecurrenceRule& rule : rules)
            if (latest != EventFacts::kOpenEnded)
                latest = std::max(latest, lastInstance(rule, start->wall, start->isDate));
        facts.earliest = earliest - kWrittenSlack;
        facts.latest = latest == EventFacts::kOpenEnded ? latest : latest + kWrittenSlack;
    }
    facts.uid = uid.value_or(std::string_view());
    facts.sequence = sequence.value_or(0);
    facts.stamp = std::max(stamp.value_or(0), modified.value_or(0));
    return facts;
}

} // namespace pim
