#include "store/series_expansion.h"

#include <algorithm>
#include <iterator>

#include "store/civil_time.h"
#include "store/fast_path.h"
#include "store/recurrence/rule_expander.h"

namespace pim {

namespace {

bool pastUntil(const Event& event, const SeriesRule& rule, int64_t wall) {
    if (!rule.hasUntil) return false;
    const TimePoint& until = rule.until;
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

void ruleInstances(const Series& series, const SeriesRule& rule, int64_t from, int64_t to, size_t most,
                   std::vector<Instance>& out) {
    const Event& event = *series.event;
    recurrence::RuleExpander expander(rule.rule, event.start.wall, event.allDay());
    // Without the fast path the series is stepped through from DTSTART: the
    // reference that beginning near the window is checked against.
    if (fastPath()) expander.seek(from);
    int64_t wall = 0;
    while (expander.next(wall) && wall < to) {
        // DTSTART is an instance whatever UNTIL says.
        if (wall != event.start.wall && pastUntil(event, rule, wall)) break;
        if (wall >= from) out.push_back({wall});
        if (out.size() > most) break;
    }
}

} // namespace

std::vector<Instance> expandSeries(const Series& series, int64_t from, int64_t to, size_t most) {
    const Event& event = *series.event;
    // The rule's instances come in order with DTSTART first, whether or not
    // the rule produces it.
    auto byWall = [](const Instance& a, const Instance& b) { return a.wall < b.wall; };
    auto sameWall = [](const Instance& a, const Instance& b) { return a.wall == b.wall; };
    std::vector<Instance> instances;
    for (const SeriesRule& rule : event.rules)
        ruleInstances(series, rule, from, to, most, instances);
    if (event.rules.empty() && event.start.wall >= from && event.start.wall < to)
        instances.push_back({event.start.wall});
    if (event.rules.size() > 1) {
        // Several rules: their union, each instance once.
        std::sort(instances.begin(), instances.end(), byWall);
        instances.erase(std::unique(instances.begin(), instances.end(), sameWall), instances.end());
    }
    std::vector<Instance> extras;
    for (const ExtraDate& extra : event.rdates) {
        const int64_t wall = frameWall(event, extra.start);
        if (wall >= from && wall < to) extras.push_back({wall, &extra});
    }
    if (!extras.empty()) {
        // An RDATE that repeats another instance is one instance; the first
        // RDATE of the file, with its period if it has one, wins.
        std::stable_sort(extras.begin(), extras.end(), byWall);
        std::vector<Instance> merged;
        merged.reserve(instances.size() + extras.size());
        std::merge(extras.begin(), extras.end(), instances.begin(), instances.end(),
                   std::back_inserter(merged), byWall);
        merged.erase(std::unique(merged.begin(), merged.end(), sameWall), merged.end());
        instances = std::move(merged);
    }
    std::erase_if(instances, [&](const Instance& instance) { return excluded(series, instance.wall); });
    return instances;
}

} // namespace pim
