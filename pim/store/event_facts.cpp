#include "store/event_facts.h"

#include <algorithm>
#include <optional>

#include "store/civil_time.h"
#include "store/component_scan.h"
#include "store/property_line.h"
#include "store/property_values.h"

namespace pim {

namespace {

// Offsets of real zones lie within a day and a half of each other; a length
// worked out from wall times as written is that far from the exact one.
constexpr int64_t kWrittenSlack = 3 * kSecondsPerDay;

// Years whose offsets the zones in use are sure to know.
bool ordinaryYear(const WrittenTime& time) { return time.year >= 1601 && time.year <= 2999; }

bool isRecurrenceProperty(PropertyName property) {
    return property == PropertyName::Rrule || property == PropertyName::Rdate ||
           property == PropertyName::Exdate || property == PropertyName::RecurrenceId;
}

} // namespace

EventFacts eventFacts(std::string_view component, const std::function<bool(const std::string&)>& knownZone,
                      std::string* kept) {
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
    std::string problem;
    // Nested components (alarms) are passed over as the reader passes over them.
    const int open = forEachOwnLine(component, [&](std::string_view text, int row, const ContentLine& line,
                                                   const std::string& wrong) {
        if (row == 0) {
            keep(text);
            return ok = text == "BEGIN:VEVENT";
        }
        if (!wrong.empty()) return ok = false;
        if (line.property != PropertyName::Other) keep(text);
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
            if (tzid && !tzid->empty() && !time->isDate && !time->isUtc && !knownZone(std::string(*tzid)))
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
        default:
            return ok = !isRecurrenceProperty(line.property);
        }
    });
    if (!ok || open != 0 || starts != 1 || ends > 1 || durations > 1) {
        if (kept) kept->resize(keptBefore);
        return facts;
    }
    facts.plain = true;
    facts.writtenStart = start->wall;
    int64_t length = 0;
    if (end)
        length = end->wall - start->wall + kWrittenSlack;
    else if (duration)
        length = durationSeconds(*duration) + 3600;
    else if (start->isDate)
        length = kSecondsPerDay;
    facts.longest = std::max<int64_t>(length, 0) + 2 * kSecondsPerDay;
    facts.uid = uid.value_or(std::string_view());
    facts.sequence = sequence.value_or(0);
    facts.stamp = std::max(stamp.value_or(0), modified.value_or(0));
    return facts;
}

} // namespace pim
