#include "store/series_expansion.h"

#include <algorithm>
#include <limits>

#include "store/civil_time.h"

namespace pim {

namespace {

// A guard against a rule that would never reach the window.
constexpr long kMaxSteps = 5'000'000;

icaltimetype icalTime(int64_t wall, bool isDate) {
    const CivilTime civil = civilFromWall(wall);
    icaltimetype time = icaltime_null_time();
    time.year = static_cast<int>(civil.year);
    time.month = civil.month;
    time.day = civil.day;
    time.is_date = isDate;
    if (!isDate) {
        time.hour = civil.hour;
        time.minute = civil.minute;
        time.second = civil.second;
    }
    return time;
}

int64_t wallOf(const icaltimetype& time) {
    return wallSeconds(time.year, time.month, time.day, time.is_date ? 0 : time.hour,
                       time.is_date ? 0 : time.minute, time.is_date ? 0 : time.second);
}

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
    const bool isDate = event.allDay();
    icalrecur_iterator* iterator = icalrecur_iterator_new(*event.rule, icalTime(event.start.wall, isDate));
    if (!iterator) return;
    if (from > event.start.wall && seriesCanStartAnywhere(series))
        icalrecur_iterator_set_start(iterator, icalTime(from, isDate));
    for (long step = 0; step < kMaxSteps; ++step) {
        icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) break;
        const int64_t wall = wallOf(next);
        if (wall >= to || pastUntil(event, wall)) break;
        if (wall >= from) out.push_back({wall});
    }
    icalrecur_iterator_free(iterator);
}

} // namespace

bool seriesCanStartAnywhere(const Series& series) {
    const icalrecurrencetype* rule = series.event->rule.get();
    if (!rule || rule->count > 0) return false;
    switch (rule->freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        return true;
    default:
        return false;
    }
}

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
