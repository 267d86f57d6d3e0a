/*
 * Turns the events of calendar files into occurrences on a device's wall clock and answers queries
 * by start. occurrenceOf and instanceOf work out one instance; the constructors build the tables
 * of singles and series or take them over from an earlier calendar. The query methods hold
 * viewMutex_ and pass the work to a ZoneView kept for each device zone. Series still waiting are
 * read when masterOf or series needs them; these two change mutable tables but take no lock
 * themselves, and singles calls masterOf with viewMutex_ already held.
 */
#include "store/calendar.h"

#include <algorithm>

#include "store/calendar_tables.h"
#include "store/civil_time.h"
#include "store/fast_path.h"
#include "store/zone_view.h"

namespace pim {

int64_t seriesKey(const Event& series, int64_t wall) {
    switch (series.start.anchor) {
    case Anchor::Zoned:
        // In a zone two hours ahead of UTC, 10:00 (36000) becomes the instant 28800. A UTC or
        // floating wall time is already its key.
        return series.start.zone->toUtc(wall);
    default:
        return wall;
    }
}

int64_t frameWall(const Event& series, const TimePoint& point) {
    if (!point.anchored()) return point.wall;
    switch (series.start.anchor) {
    case Anchor::Zoned:
        return series.start.zone->toWall(point.utc());
    case Anchor::Utc:
        return point.utc();
    // A floating series has no zone to carry an instant into; the instant's
    // own wall time is the best reading.
    default:
        return point.wall;
    }
}

namespace {

int64_t deviceWall(const TimePoint& point, const Zone& device) {
    return point.anchored() ? device.toWall(point.utc()) : point.wall;
}

} // namespace

Occurrence occurrenceOf(const Event& event, int64_t wall, const Zone& device, const ExtraDate* extra,
                        const Event* master) {
    const TimePoint& start = event.start;
    Occurrence occurrence;
    occurrence.subject = &event.subject;
    if (!event.hasSubject && master) occurrence.subject = &master->subject;
    occurrence.allDay = event.allDay();
    const bool anchored = start.anchored();
    // An anchored start goes through its instant: 10:00 in a zone at UTC+1 is 32400, which a
    // device at UTC-5 shows as 14400, or 04:00.
    const int64_t instant = anchored ? seriesKey(event, wall) : wall;
    occurrence.start = anchored ? device.toWall(instant) : wall;

    const Event& timing = (!event.hasEnd && !event.hasDuration && master) ? *master : event;
    int64_t end = occurrence.start;
    if (extra && extra->hasEnd) {
        end = deviceWall(extra->end, device);
    } else if (timing.hasEnd) {
        // Between anchored times the elapsed seconds count, so the end by the clock moves when the
        // device's offset changes in between; otherwise the difference of the wall times is kept.
        if (anchored && timing.start.anchored() && timing.end.anchored())
            end = device.toWall(instant + (timing.end.utc() - timing.start.utc()));
        else
            end = occurrence.start + (timing.end.wall - timing.start.wall);
    } else if (timing.hasDuration) {
        const int64_t nominal = timing.duration.nominalDays * kSecondsPerDay;
        // Days are added on the event's own clock, and exact seconds after that in UTC. Over a
        // 23-hour day, one nominal day ends at the same clock time, while 86400 exact seconds end
        // an hour later by that clock.
        if (start.anchor == Anchor::Zoned)
            end = device.toWall(start.zone->toUtc(wall + nominal) + timing.duration.exactSeconds);
        else
            end = occurrence.start + nominal + timing.duration.exactSeconds;
    } else if (event.allDay()) {
        end = occurrence.start + kSecondsPerDay;
    }
    occurrence.end = std::max(end, occurrence.start);
    return occurrence;
}

const Series::Range* Series::rangeOf(int64_t key) const {
    // ranges must be in ascending order of key. With keys 100 and 200, key 250 takes the range at
    // 200 and key 150 the one at 100; key 200 takes none, since a range moves later instances and
    // not its own.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), key,
                                  [](int64_t value, const Range& range) { return value < range.key; });
    if (after == ranges.begin()) return nullptr;
    const Range& range = *(after - 1);
    return range.key < key ? &range : nullptr;
}

Occurrence instanceOf(const Series& series, int64_t wall, const Zone& device, const ExtraDate* extra) {
    const Event& master = *series.event;
    const Series::Range* range = series.ranges.empty() ? nullptr : series.rangeOf(seriesKey(master, wall));
    if (!range) return occurrenceOf(master, wall, device, extra);
    // The range was chosen by the unmoved time; the shift is added before the zone conversion, so
    // it counts in the series' frame.
    Occurrence moved = occurrenceOf(master, wall + range->shift, device, extra);
    const Event& changed = *range->event;
    if (changed.hasSubject) moved.subject = &changed.subject;
    if (changed.hasEnd || changed.hasDuration) {
        // Only the length of this occurrence is used: 1800 seconds give a moved start of 39600 an
        // end of 41400, replacing even an RDATE's own end.
        const Occurrence own = occurrenceOf(changed, changed.start.wall, device, nullptr, &master);
        moved.end = moved.start + (own.end - own.start);
    }
    return moved;
}

Calendar::Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, const Calendar* previous)
    : Calendar(std::move(files), previous, nullptr) {}

Calendar::Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, Spent previous)
    : Calendar(std::move(files), previous.calendar, previous.calendar) {}

Calendar::Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, const Calendar* previous,
                   Calendar* spent)
    : files_(std::move(files)) {
    // takeOver has done nothing when it returns false, so the tables can still be built from
    // scratch.
    if (!previous || !fastPath() || !takeOver(*previous, spent)) {
        CalendarTables tables = assembleTables(files_, everyEvent(files_));
        series_ = std::move(tables.series);
        waiting_ = std::move(tables.waiting);
        entries_ = std::move(tables.entries);
        eventsLongest_ = tables.longest;
        uidHashes_.reserve(tables.uidHashes.size() + 1);
        // Orders count from 1, so place 0 is a filler that lets an order index the hashes
        // directly.
        uidHashes_.push_back(0);
        uidHashes_.insert(uidHashes_.end(), tables.uidHashes.begin(), tables.uidHashes.end());
    }
    // longest_ must not fall short: ItemCollection::fill works out its bounds with it, and too low
    // a value could lose long appointments.
    for (const auto& file : files_)
        longest_ = std::max(longest_, file->longestSeconds());
    longest_ = std::max(longest_, eventsLongest_);
}

void Calendar::readSeries(WaitingSeries& waiting) const { readWaitingSeries(files_, waiting, series_); }

const Event* Calendar::masterOf(const SingleEntry& entry) const {
    if (entry.master || entry.waitingMaster == SingleEntry::kNoWaitingMaster) return entry.master;
    WaitingSeries& waiting = waiting_[entry.waitingMaster];
    if (!waiting.read) readSeries(waiting);
    return waiting.event;
}

const std::vector<Series>& Calendar::series(int64_t from, int64_t to) const {
    for (WaitingSeries& waiting : waiting_)
        if (!waiting.read && waiting.earliest < to && waiting.latest >= from) readSeries(waiting);
    return series_;
}

Calendar::~Calendar() = default;

const std::vector<Single>& Calendar::singles() const {
    std::lock_guard lock(viewMutex_);
    if (singlesListed_) return singles_;
    std::vector<Single> overrides;
    std::vector<SingleEntry> listed = entries_;
    std::sort(listed.begin(), listed.end(),
              [](const SingleEntry& a, const SingleEntry& b) { return a.order < b.order; });
    for (const SingleEntry& entry : listed) {
        const Event* event = eventOf(entry);
        if (!event) continue;
        (event->isOverride ? overrides : singles_).push_back({event, masterOf(entry), entry.order});
    }
    singles_.insert(singles_.end(), overrides.begin(), overrides.end());
    singlesListed_ = true;
    return singles_;
}

ZoneView& Calendar::view(const ZonePtr& device) const {
    // Zones of the same name share one view. Callers hold viewMutex_, as a first request adds to
    // the map.
    auto& slot = views_[device->name()];
    if (!slot) slot = std::make_unique<ZoneView>(*this, device);
    return *slot;
}

std::vector<Occurrence> Calendar::query(const ZonePtr& device, int64_t from, int64_t to, bool expand) const {
    std::lock_guard lock(viewMutex_);
    if (!fastPath()) return *view(device).compute(from, to, expand);
    return *view(device).query(from, to, expand);
}

std::optional<std::vector<Occurrence>> Calendar::queryAtMost(const ZonePtr& device, int64_t from, int64_t to,
                                                             size_t most) const {
    std::lock_guard lock(viewMutex_);
    if (!fastPath()) return view(device).compute(from, to, true, most);
    return view(device).query(from, to, true, most);
}

std::optional<OccurrenceList> Calendar::listAtMost(const ZonePtr& device, int64_t from, int64_t to,
                                                   size_t most) const {
    std::lock_guard lock(viewMutex_);
    if (!fastPath()) {
        std::optional<std::vector<Occurrence>> computed = view(device).compute(from, to, true, most);
        if (!computed) return std::nullopt;
        return OccurrenceList(std::move(*computed));
    }
    return view(device).list(from, to, most);
}

std::vector<Occurrence> Calendar::queryUnkept(const ZonePtr& device, int64_t from, int64_t to) const {
    // The lock is needed even though nothing is kept in the index, as view may add to views_.
    std::lock_guard lock(viewMutex_);
    return *view(device).compute(from, to, true);
}

} // namespace pim
