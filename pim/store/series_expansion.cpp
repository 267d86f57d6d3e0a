#include "store/series_expansion.h"

#include <algorithm>

#include "store/civil_time.h"
#include "store/recurrence/rule_expander.h"

namespace pim {

namespace {

bool pastUntil(const Event& event, int64_t wall) {
    if (!event.hasUntil) return false;
    const TimePoint& until = event.until;
    if (until.anchor == Anchor::Date)
        return floorDiv(wall, kSecondsPerDay) > floorDiv(until.wall, kSecondsPerDay);
    // UNTIL is inclusive, and for an anchored start it is an instant: compare
    // instants, so a change-over between DTSTART and UNTIL cannot cut off the
    // last instance.
    if (until.anchored() && event.start.anchored()) return seriesKey(event, wall) > until.utc();
    return wall > until.wall;
}

bool excluded(const Series& series, int64_t wall) {
    if (!series.excludedDays.empty() &&
        std::binary_search(series.excludedDays.begin(), series.excludedDays.end(),
                           floorDiv(wall, kSecondsPerDay)))
        return true;
    return !series.excludedKeys.empty() &&
           std::binary_search(series.excludedKeys.begin(), series.excludedKeys.end(),
                              seriesKey(*series.event, wall));
}

void ruleInstances(const Series& series, int64_t from, int64_t to, std::vector<Instance>& out) {
    const Event& event = *series.event;
    recurrence::RuleExpander expander(*event.rule, event.start.wall, event.allDay());
    expander.seek(from);
    int64_t wall = 0;
    while (expander.next(wall) && wall < to) {
        // DTSTART is an instance whatever UNTIL says.
        if (wall != event.start.wall && pastUntil(event, wall)) break;
        out.push_back({wall});
    }
}

} // namespace

std::vector<Instance> expandSeries(const Series& series, int64_t from, int64_t to) {
    const Event& event = *series.event;
    std::vector<Instance> instances;
    if (event.rule) ruleInstances(series, from, to, instances);
    // DTSTART is always the first instance, whether or not the rule
    // produces it.
    if (event.start.wall >= from && event.start.wall < to) instances.push_back({event.start.wall});
    for (const ExtraDate& extra : event.rdates) {
        const int64_t wall = frameWall(event, extra.start);
        if (wall >= from && wall < to) instances.push_back({wall, &extra});
    }
    // An RDATE that repeats a rule instance is one instance; its period, if
    // it has one, wins.
    std::stable_sort(instances.begin(), instances.end(), [](const Instance& a, const Instance& b) {
        return a.wall != b.wall ? a.wall < b.wall : (a.extra != nullptr) > (b.extra != nullptr);
    });
    instances.erase(std::unique(instances.begin(), instances.end(),
                                [](const Instance& a, const Instance& b) { return a.wall == b.wall; }),
                    instances.end());
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [&](const Instance& instance) { return excluded(series, instance.wall); }),
                    instances.end());
    return instances;
}

} // namespace pim
