#include "store/calendar.h"

#include <algorithm>
#include <unordered_map>

#include "store/civil_time.h"
#include "store/zone_view.h"

namespace pim {

int64_t seriesKey(const Event& series, int64_t wall) {
    switch (series.start.anchor) {
    case Anchor::Zoned:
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

int64_t pointKey(const Event& series, const TimePoint& point) {
    if (series.start.anchored() && point.anchored()) return point.utc();
    return seriesKey(series, point.wall);
}

int64_t deviceWall(const TimePoint& point, const Zone& device) {
    return point.anchored() ? device.toWall(point.utc()) : point.wall;
}

int64_t lengthOf(const Event& event) {
    int64_t length = 0;
    if (event.hasEnd) length = event.end.wall - event.start.wall;
    if (event.hasEnd && event.start.anchored() && event.end.anchored())
        length = event.end.utc() - event.start.utc();
    if (event.hasDuration)
        length = event.duration.nominalDays * kSecondsPerDay + event.duration.exactSeconds + 3600;
    if (!event.hasEnd && !event.hasDuration && event.allDay()) length = kSecondsPerDay;
    for (const ExtraDate& extra : event.rdates)
        if (extra.hasEnd) length = std::max(length, extra.end.wall - extra.start.wall + 86400);
    // Mixed anchors of start and end can be a day off either way.
    return std::max<int64_t>(length, 0) + 2 * kSecondsPerDay;
}

} // namespace

Occurrence occurrenceOf(const Event& event, int64_t wall, const Zone& device, const ExtraDate* extra,
                        const Event* master) {
    const TimePoint& start = event.start;
    Occurrence occurrence;
    occurrence.subject = &event.subject;
    if (event.subject.empty() && master) occurrence.subject = &master->subject;
    occurrence.allDay = event.allDay();
    const bool anchored = start.anchored();
    const int64_t instant = anchored ? seriesKey(event, wall) : wall;
    occurrence.start = anchored ? device.toWall(instant) : wall;

    const Event& timing = (!event.hasEnd && !event.hasDuration && master) ? *master : event;
    int64_t end = occurrence.start;
    if (extra && extra->hasEnd) {
        end = deviceWall(extra->end, device);
    } else if (timing.hasEnd) {
        if (anchored && timing.start.anchored() && timing.end.anchored())
            end = device.toWall(instant + (timing.end.utc() - timing.start.utc()));
        else
            end = occurrence.start + (timing.end.wall - timing.start.wall);
    } else if (timing.hasDuration) {
        const int64_t nominal = timing.duration.nominalDays * kSecondsPerDay;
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

Calendar::Calendar(std::vector<std::shared_ptr<const ParsedFile>> files) : files_(std::move(files)) {
    std::unordered_map<std::string, size_t> masters;
    uint32_t order = 0;
    for (const auto& file : files_)
        for (const Event& event : file->events) {
            ++order;
            longest_ = std::max(longest_, lengthOf(event));
            if (event.isOverride) continue;
            if (event.recurring()) {
                if (!event.uid.empty()) masters.emplace(event.uid, series_.size());
                Series series{&event, order, {}, {}};
                for (const TimePoint& excluded : event.exdates) {
                    if (excluded.anchor == Anchor::Date && event.start.anchor != Anchor::Date)
                        series.excludedDays.push_back(floorDiv(excluded.wall, kSecondsPerDay));
                    else
                        series.excludedKeys.push_back(pointKey(event, excluded));
                }
                series_.push_back(std::move(series));
            } else {
                singles_.push_back({&event, nullptr, order});
            }
        }
    order = 0;
    for (const auto& file : files_)
        for (const Event& event : file->events) {
            ++order;
            if (!event.isOverride) continue;
            auto master = masters.find(event.uid);
            if (master == masters.end()) {
                singles_.push_back({&event, nullptr, order});
                continue;
            }
            Series& series = series_[master->second];
            series.excludedKeys.push_back(pointKey(*series.event, event.recurrenceId));
            singles_.push_back({&event, series.event, order});
        }
    for (Series& series : series_) {
        std::sort(series.excludedKeys.begin(), series.excludedKeys.end());
        std::sort(series.excludedDays.begin(), series.excludedDays.end());
    }
}

Calendar::~Calendar() = default;

ZoneView& Calendar::view(const ZonePtr& device) const {
    auto& slot = views_[device->name()];
    if (!slot) slot = std::make_unique<ZoneView>(*this, device);
    return *slot;
}

std::vector<Occurrence> Calendar::query(const ZonePtr& device, int64_t from, int64_t to, bool expand) const {
    std::lock_guard lock(viewMutex_);
    return view(device).query(from, to, expand);
}

} // namespace pim
