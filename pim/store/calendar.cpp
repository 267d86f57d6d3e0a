#include "store/calendar.h"

#include <algorithm>
#include <unordered_map>

#include "store/civil_time.h"
#include "store/fast_path.h"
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
    if (!event.hasSubject && master) occurrence.subject = &master->subject;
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
    occurrence.startDate = oleDateFromWall(occurrence.start);
    occurrence.endDate = oleDateFromWall(occurrence.end);
    return occurrence;
}

Calendar::Calendar(std::vector<std::shared_ptr<const CalendarFile>> files) : files_(std::move(files)) {
    std::unordered_map<std::string, size_t> masters;
    uint32_t order = 0;
    for (const auto& file : files_) {
        longest_ = std::max(longest_, file->longestSeconds());
        for (size_t index = 0; index < file->size(); ++index) {
            ++order;
            if (file->isDeferred(index)) continue;
            const Event& event = *file->event(index);
            longest_ = std::max(longest_, lengthOf(event));
            if (event.isOverride || !event.recurring()) continue;
            if (!event.uid.empty()) masters.emplace(event.uid, series_.size());
            Series series{&event, order, {}, {}};
            for (const TimePoint& excluded : event.exdates) {
                if (excluded.anchor == Anchor::Date && event.start.anchor != Anchor::Date)
                    series.excludedDays.push_back(floorDiv(excluded.wall, kSecondsPerDay));
                else
                    series.excludedKeys.push_back(pointKey(event, excluded));
            }
            series_.push_back(std::move(series));
        }
    }
    // Single appointments first, then the overrides, each in file order.
    order = 0;
    std::vector<SingleEntry> overrides;
    for (uint32_t fileIndex = 0; fileIndex < files_.size(); ++fileIndex) {
        const CalendarFile& file = *files_[fileIndex];
        for (uint32_t index = 0; index < file.size(); ++index) {
            ++order;
            const SingleEntry entry{file.writtenStart(index), order, fileIndex, index, nullptr};
            if (file.isDeferred(index)) {
                entries_.push_back(entry);
                continue;
            }
            const Event& event = *file.event(index);
            if (!event.isOverride) {
                if (!event.recurring()) entries_.push_back(entry);
                continue;
            }
            overrides.push_back(entry);
            auto master = masters.find(event.uid);
            if (master == masters.end()) continue;
            Series& series = series_[master->second];
            series.excludedKeys.push_back(pointKey(*series.event, event.recurrenceId));
            overrides.back().master = series.event;
        }
    }
    entries_.insert(entries_.end(), overrides.begin(), overrides.end());
    std::stable_sort(entries_.begin(), entries_.end(), [](const SingleEntry& a, const SingleEntry& b) {
        return a.writtenStart < b.writtenStart;
    });
    for (Series& series : series_) {
        std::sort(series.excludedKeys.begin(), series.excludedKeys.end());
        std::sort(series.excludedDays.begin(), series.excludedDays.end());
    }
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
        (event->isOverride ? overrides : singles_).push_back({event, entry.master, entry.order});
    }
    singles_.insert(singles_.end(), overrides.begin(), overrides.end());
    singlesListed_ = true;
    return singles_;
}

ZoneView& Calendar::view(const ZonePtr& device) const {
    auto& slot = views_[device->name()];
    if (!slot) slot = std::make_unique<ZoneView>(*this, device);
    return *slot;
}

std::vector<Occurrence> Calendar::query(const ZonePtr& device, int64_t from, int64_t to, bool expand) const {
    std::lock_guard lock(viewMutex_);
    if (!fastPath()) return view(device).compute(from, to, expand);
    return view(device).query(from, to, expand);
}

} // namespace pim
