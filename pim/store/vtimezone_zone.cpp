#include "store/vtimezone_zone.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "store/civil_time.h"

namespace pim {

namespace {

// One STANDARD or DAYLIGHT part: its onsets are local times of the offset
// before it (TZOFFSETFROM).
struct Observance {
    int64_t start = 0; // DTSTART, local
    int from = 0;
    int to = 0;
    bool hasRule = false;
    icalrecurrencetype rule{};
    int64_t until = 0; // the rule's UNTIL as a local time, when it has one
    bool hasUntil = false;
    std::vector<int64_t> onsets; // DTSTART and the RDATEs, as UTC
    int part = 0;                // among the STANDARD and DAYLIGHT parts
};

struct Change {
    int64_t utc;
    int offset;
    bool operator<(const Change& other) const { return utc < other.utc; }
};

icaltimetype localTime(int64_t wall) {
    const CivilTime civil = civilFromWall(wall);
    icaltimetype time = icaltime_null_time();
    time.year = int(civil.year);
    time.month = civil.month;
    time.day = civil.day;
    time.hour = civil.hour;
    time.minute = civil.minute;
    time.second = civil.second;
    return time;
}

int64_t wallOf(const icaltimetype& time) {
    return wallSeconds(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

int yearOf(int64_t wall) { return int(civilFromWall(wall).year); }

// The observances libical would use, read the way its own expansion reads
// them: TZOFFSETFROM defaults to TZOFFSETTO, a DATE in RDATE takes DTSTART's
// time, a UTC UNTIL counts in the offset before the change.
std::vector<Observance> observancesOf(icalcomponent* vtimezone) {
    std::vector<Observance> observances;
    int parts = 0;
    for (icalcomponent* part = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT) continue;
        const int index = parts++;
        icalproperty* start = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        icalproperty* to = icalcomponent_get_first_property(part, ICAL_TZOFFSETTO_PROPERTY);
        icalproperty* from = icalcomponent_get_first_property(part, ICAL_TZOFFSETFROM_PROPERTY);
        if (!start || !to) continue;
        const icaltimetype dtstart = icalproperty_get_dtstart(start);
        if (icaltime_is_null_time(dtstart)) continue;
        Observance observance;
        observance.part = index;
        observance.start = wallOf(dtstart);
        observance.to = icalproperty_get_tzoffsetto(to);
        observance.from = from ? icalproperty_get_tzoffsetfrom(from) : observance.to;
        observance.onsets.push_back(observance.start - observance.from);
        for (icalproperty* rdate = icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY)) {
            icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            if (icaltime_is_null_time(time)) continue;
            if (time.is_date) {
                time.hour = dtstart.hour;
                time.minute = dtstart.minute;
                time.second = dtstart.second;
            }
            observance.onsets.push_back(icaltime_is_utc(time) ? wallOf(time)
                                                              : wallOf(time) - observance.from);
        }
        if (icalproperty* rrule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY)) {
            observance.rule = icalproperty_get_rrule(rrule);
            observance.hasRule = observance.rule.freq != ICAL_NO_RECURRENCE;
            if (!icaltime_is_null_time(observance.rule.until)) {
                icaltimetype& until = observance.rule.until;
                observance.until = wallOf(until) + (icaltime_is_utc(until) ? observance.from : 0);
                observance.hasUntil = true;
                const bool isDate = until.is_date;
                until = localTime(observance.until);
                until.is_date = isDate;
            }
        }
        observances.push_back(std::move(observance));
    }
    return observances;
}

// The onsets of a rule whose local time falls in years [firstYear, endYear).
void ruleOnsets(const Observance& observance, int firstYear, int endYear, std::vector<Change>& out) {
    icalrecur_iterator* iterator = icalrecur_iterator_new(observance.rule, localTime(observance.start));
    if (!iterator) return;
    const int64_t windowStart = wallSeconds(firstYear, 1, 1, 0, 0, 0);
    if (observance.rule.count <= 0 && windowStart > observance.start)
        icalrecur_iterator_set_start(iterator, localTime(windowStart));
    for (;;) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next) || next.year >= endYear) break;
        if (next.year >= firstYear) out.push_back({wallOf(next) - observance.from, observance.to});
    }
    icalrecur_iterator_free(iterator);
}

constexpr int64_t kYear = 366 * kSecondsPerDay;

// The first count onsets of the rule, as UTC.
std::vector<int64_t> firstRuleOnsets(const Observance& observance, size_t count) {
    std::vector<int64_t> onsets;
    icalrecur_iterator* iterator = icalrecur_iterator_new(observance.rule, localTime(observance.start));
    if (!iterator) return onsets;
    while (onsets.size() < count) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) break;
        onsets.push_back(wallOf(next) - observance.from);
    }
    icalrecur_iterator_free(iterator);
    return onsets;
}

// More than kMostChangesInAYear onsets within a year, of its RDATEs or of
// its rule. A rule stepping by less than a day is refused without being
// stepped through: libical would visit every step, however few it keeps.
bool changesTooOften(const Observance& observance) {
    auto crowded = [](std::vector<int64_t> onsets) {
        std::sort(onsets.begin(), onsets.end());
        for (size_t i = 0; i + kMostChangesInAYear < onsets.size(); ++i)
            if (onsets[i + kMostChangesInAYear] - onsets[i] < kYear) return true;
        return false;
    };
    if (crowded(observance.onsets)) return true;
    if (!observance.hasRule) return false;
    const icalrecurrencetype& rule = observance.rule;
    const int64_t interval = std::max<int64_t>(rule.interval, 1);
    const int64_t step = rule.freq == ICAL_SECONDLY_RECURRENCE   ? interval
                         : rule.freq == ICAL_MINUTELY_RECURRENCE ? interval * 60
                         : rule.freq == ICAL_HOURLY_RECURRENCE   ? interval * 3600
                                                                 : kSecondsPerDay;
    if (step < kSecondsPerDay) return true;
    return crowded(firstRuleOnsets(observance, kMostChangesInAYear + 1));
}

class VtimezoneZone final : public Zone {
public:
    VtimezoneZone(std::vector<Observance> observances, std::string tzid, ZonePtr database)
        : observances_(std::move(observances)), tzid_(std::move(tzid)), database_(std::move(database)) {
        for (const Observance& observance : observances_)
            if (!earliest_ || observance.onsets.front() < earliest_->utc)
                earliest_ = Change{observance.onsets.front(), observance.from};
        if (database_) findReach();
    }

    int offsetAt(int64_t utc) const override {
        if (database_ && (utc < reachFrom_ || utc >= reachTo_)) return database_->offsetAt(utc);
        std::lock_guard lock(mutex_);
        if (utc < coveredFrom_ || utc >= coveredTo_) cover(yearOf(utc));
        auto after = std::upper_bound(changes_.begin(), changes_.end(), Change{utc, 0});
        if (after != changes_.begin()) return std::prev(after)->offset;
        return earliest_ ? earliest_->offset : 0;
    }
    std::string name() const override { return tzid_; }

private:
    // A rule counted further than this is taken to go on for ever.
    static constexpr int kLongestCount = 1000;

    // From the first onset to the end of the year of the last, unless a rule
    // goes on for ever or the zone has one offset only.
    void findReach() {
        reachFrom_ = earliest_ ? earliest_->utc : std::numeric_limits<int64_t>::min();
        reachTo_ = std::numeric_limits<int64_t>::max();
        std::optional<Change> last;
        auto later = [&](int64_t onset, int offset) {
            if (!last || onset > last->utc) last = Change{onset, offset};
        };
        bool oneOffset = true;
        for (const Observance& observance : observances_) {
            oneOffset = oneOffset && observance.to == observances_.front().to;
            for (int64_t onset : observance.onsets)
                later(onset, observance.to);
            if (!observance.hasRule) continue;
            if (observance.hasUntil) {
                later(observance.until - observance.from, observance.to);
            } else if (observance.rule.count > 0 && observance.rule.count <= kLongestCount) {
                const std::vector<int64_t> onsets =
                    firstRuleOnsets(observance, size_t(observance.rule.count));
                if (!onsets.empty()) later(onsets.back(), observance.to);
            } else {
                return;
            }
        }
        if (oneOffset || !last) return;
        reachTo_ = wallSeconds(yearOf(last->utc + last->offset) + 1, 1, 1, 0, 0, 0) - last->offset;
    }

    // Widens the table to whole decades around year, with a year to spare
    // either side so that the change in force at a window's edge is in it.
    void cover(int year) const {
        const int first = std::min(firstYear_, (year - 1) / 10 * 10 - 1);
        const int end = std::max(endYear_, (year + 2) / 10 * 10 + 11);
        std::vector<Change> changes;
        for (const Observance& observance : observances_) {
            for (int64_t onset : observance.onsets)
                changes.push_back({onset, observance.to});
            if (!observance.hasRule) continue;
            const int ruleStart = yearOf(observance.start);
            if (observance.rule.count > 0) {
                ruleOnsets(observance, ruleStart, end, changes);
                continue;
            }
            const int ruleEnd = observance.hasUntil ? yearOf(observance.until) + 1 : end;
            // A rule that ended before the window still sets the offset in
            // force in it: its last onsets count.
            if (ruleEnd <= first) ruleOnsets(observance, ruleEnd - 2, ruleEnd, changes);
            ruleOnsets(observance, std::max(first, ruleStart), std::min(end, ruleEnd), changes);
        }
        std::stable_sort(changes.begin(), changes.end());
        changes_ = std::move(changes);
        firstYear_ = first;
        endYear_ = end;
        coveredFrom_ = wallSeconds(first + 1, 1, 1, 0, 0, 0);
        coveredTo_ = wallSeconds(end - 1, 1, 1, 0, 0, 0);
    }

    std::vector<Observance> observances_;
    std::string tzid_;
    ZonePtr database_;
    int64_t reachFrom_ = 0; // the file's changes answer in [reachFrom_, reachTo_)
    int64_t reachTo_ = 0;
    std::optional<Change> earliest_;
    mutable std::mutex mutex_;
    mutable std::vector<Change> changes_; // by instant
    mutable int firstYear_ = 1 << 30;     // the table covers [firstYear_, endYear_)
    mutable int endYear_ = -(1 << 30);
    // The instants of the years after firstYear_ and before endYear_ - 1,
    // whose offsets the table answers without widening.
    mutable int64_t coveredFrom_ = std::numeric_limits<int64_t>::max();
    mutable int64_t coveredTo_ = std::numeric_limits<int64_t>::min();
};

} // namespace

ZonePtr zoneFromVtimezone(icalcomponent* vtimezone, const std::string& tzid, ZonePtr database,
                          int* refusedPart) {
    // libical's own acceptance decides what is a zone, as before.
    icaltimezone* zone = icaltimezone_new();
    if (!zone) {
        icalcomponent_free(vtimezone);
        return nullptr;
    }
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        return nullptr;
    }
    std::vector<Observance> observances = observancesOf(vtimezone);
    icaltimezone_free(zone, 1); // frees the component with it
    if (observances.empty()) return nullptr;
    for (const Observance& observance : observances)
        if (changesTooOften(observance)) {
            if (refusedPart) *refusedPart = observance.part;
            return nullptr;
        }
    return std::make_shared<VtimezoneZone>(std::move(observances), tzid, std::move(database));
}

} // namespace pim
