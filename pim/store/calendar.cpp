#include "store/calendar.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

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

// Versions of one component share the UID and the RECURRENCE-ID (or the
// lack of one); an anchored RECURRENCE-ID is compared as an instant.
struct VersionKey {
    std::string_view uid;
    bool isOverride = false;
    bool anchored = false;
    int64_t recurrence = 0;

    bool operator==(const VersionKey&) const = default;
};

struct VersionHash {
    size_t operator()(const VersionKey& key) const {
        size_t hash = std::hash<std::string_view>()(key.uid);
        if (key.isOverride) hash ^= std::hash<int64_t>()(key.recurrence * 2 + key.anchored) * 31 + 1;
        return hash;
    }
};

// Calls visit(order, file, index) for each event of the files in turn;
// order counts them from 1 across the files, as SingleEntry's does.
template <class Visit>
void eachEvent(const std::vector<std::shared_ptr<const CalendarFile>>& files, Visit&& visit) {
    uint32_t order = 0;
    for (const auto& file : files)
        for (size_t index = 0; index < file->size(); ++index)
            visit(++order, *file, index);
}

// For each event of the files in order, whether a newer version of the same
// component is in them too: RFC 5546 takes the one with the highest
// SEQUENCE, then the latest DTSTAMP or LAST-MODIFIED; the last of the files
// wins a tie.
std::vector<bool> supersededVersions(const std::vector<std::shared_ptr<const CalendarFile>>& files) {
    struct Best {
        uint32_t order;
        int64_t sequence;
        int64_t stamp;
    };
    std::vector<bool> superseded;
    std::unordered_map<VersionKey, Best, VersionHash> newest;
    eachEvent(files, [&](uint32_t order, const CalendarFile& file, size_t index) {
        superseded.push_back(false);
        const CalendarFile::Identity identity = file.identity(index);
        if (identity.uid.empty()) return;
        VersionKey key{identity.uid};
        if (const TimePoint* recurrenceId = identity.recurrenceId) {
            key.isOverride = true;
            key.anchored = recurrenceId->anchored();
            key.recurrence = key.anchored ? recurrenceId->utc() : recurrenceId->wall;
        }
        const Best candidate{order, identity.sequence, identity.stamp};
        auto [slot, added] = newest.emplace(key, candidate);
        if (added) return;
        Best& best = slot->second;
        if (std::tie(candidate.sequence, candidate.stamp) >= std::tie(best.sequence, best.stamp)) {
            superseded[best.order - 1] = true;
            best = candidate;
        } else {
            superseded[order - 1] = true;
        }
    });
    return superseded;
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

const Series::Range* Series::rangeOf(int64_t key) const {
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
    Occurrence moved = occurrenceOf(master, wall + range->shift, device, extra);
    const Event& changed = *range->event;
    if (changed.hasSubject) moved.subject = &changed.subject;
    if (changed.hasEnd || changed.hasDuration) {
        const Occurrence own = occurrenceOf(changed, changed.start.wall, device, nullptr, &master);
        moved.end = moved.start + (own.end - own.start);
        moved.endDate = oleDateFromWall(moved.end);
    }
    return moved;
}

namespace {

Series seriesOf(const Event& event, uint32_t order) {
    Series series{&event, order, {}, {}, {}};
    for (const TimePoint& excluded : event.exdates) {
        if (excluded.anchor == Anchor::Date && event.start.anchor != Anchor::Date)
            series.excludedDays.push_back(floorDiv(excluded.wall, kSecondsPerDay));
        else
            series.excludedKeys.push_back(pointKey(event, excluded));
    }
    return series;
}

// The instance an override replaces is the series' no longer; one of
// every later instance (given as its event) moves them too.
void exclude(Series& series, const TimePoint& recurrenceId, const Event* override) {
    const Event& master = *series.event;
    series.excludedKeys.push_back(pointKey(master, recurrenceId));
    if (override && override->thisAndFuture)
        series.ranges.push_back({pointKey(master, recurrenceId), frameWall(master, recurrenceId),
                                 frameWall(master, override->start) - frameWall(master, recurrenceId),
                                 override});
}

void sortExclusions(Series& series) {
    std::sort(series.excludedKeys.begin(), series.excludedKeys.end());
    std::sort(series.excludedDays.begin(), series.excludedDays.end());
    std::sort(series.ranges.begin(), series.ranges.end(),
              [](const Series::Range& a, const Series::Range& b) { return a.key < b.key; });
}

} // namespace

Calendar::Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, const Calendar* previous)
    : files_(std::move(files)) {
    const std::vector<bool> superseded = supersededVersions(files_);
    // The series of each UID, by its place in series_ or, while it waits,
    // in waiting_.
    struct Master {
        bool waits;
        size_t at;
    };
    std::unordered_map<std::string, Master> masters;
    uint32_t order = 0;
    for (uint32_t fileIndex = 0; fileIndex < files_.size(); ++fileIndex) {
        const CalendarFile& file = *files_[fileIndex];
        longest_ = std::max(longest_, file.longestSeconds());
        for (uint32_t index = 0; index < file.size(); ++index) {
            ++order;
            if (superseded[order - 1]) continue;
            if (file.isDeferredSeries(index)) {
                const std::string_view uid = file.identity(index).uid;
                if (!uid.empty()) masters.emplace(std::string(uid), Master{true, waiting_.size()});
                waiting_.push_back({order, fileIndex, index, file.earliest(index), file.latest(index)});
                continue;
            }
            if (file.isDeferred(index)) continue;
            const Event& event = *file.event(index);
            longest_ = std::max(longest_, lengthOf(event));
            if (event.isOverride || !event.recurring()) continue;
            if (!event.uid.empty()) masters.emplace(event.uid, Master{false, series_.size()});
            series_.push_back(seriesOf(event, order));
        }
    }
    // Single appointments first, then the overrides, each in file order.
    order = 0;
    std::vector<SingleEntry> overrides;
    for (uint32_t fileIndex = 0; fileIndex < files_.size(); ++fileIndex) {
        const CalendarFile& file = *files_[fileIndex];
        for (uint32_t index = 0; index < file.size(); ++index) {
            ++order;
            if (superseded[order - 1] || file.isDeferredSeries(index)) continue;
            const SingleEntry entry{file.writtenStart(index), order, fileIndex, index, nullptr};
            const CalendarFile::Identity identity = file.identity(index);
            // Only an override that waits, or one of every later instance,
            // needs its event here.
            const Event* event = file.isDeferred(index) ? nullptr : file.event(index);
            if (!identity.recurrenceId) {
                if (!event || !event->recurring()) entries_.push_back(entry);
                continue;
            }
            overrides.push_back(entry);
            auto master = masters.find(std::string(identity.uid));
            if (master == masters.end()) continue;
            if (master->second.waits) {
                WaitingSeries& waiting = waiting_[master->second.at];
                waiting.overrides.emplace_back(fileIndex, index);
                overrides.back().waitingMaster = uint32_t(master->second.at);
                if (!event || !event->thisAndFuture) continue;
                // It moves the series' later instances: the series is read
                // with it.
                readSeries(waiting);
                if (!waiting.event) {
                    masters.erase(master);
                    continue;
                }
                master->second = Master{false, series_.size() - 1};
                continue;
            }
            Series& series = series_[master->second.at];
            exclude(series, *identity.recurrenceId, event);
            overrides.back().master = series.event;
        }
    }
    entries_.insert(entries_.end(), overrides.begin(), overrides.end());
    std::stable_sort(entries_.begin(), entries_.end(), [](const SingleEntry& a, const SingleEntry& b) {
        return a.writtenStart < b.writtenStart;
    });
    for (Series& series : series_)
        sortExclusions(series);
    if (previous && fastPath()) takeOverViews(*previous);
}

void Calendar::readSeries(WaitingSeries& waiting) const {
    waiting.read = true;
    waiting.event = files_[waiting.file]->event(waiting.index);
    if (!waiting.event) return;
    Series series = seriesOf(*waiting.event, waiting.order);
    for (const auto& [file, index] : waiting.overrides) {
        const CalendarFile& owner = *files_[file];
        exclude(series, *owner.identity(index).recurrenceId,
                owner.isDeferred(index) ? nullptr : owner.event(index));
    }
    sortExclusions(series);
    series_.push_back(std::move(series));
}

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

void Calendar::takeOverViews(const Calendar& previous) {
    if (previous.files_.size() != files_.size()) return;
    for (size_t index = 0; index < files_.size(); ++index)
        if (files_[index] != previous.files_[index] &&
            files_[index]->previous() != previous.files_[index].get())
            return;
    std::lock_guard lock(previous.viewMutex_);
    if (previous.views_.empty()) return;
    size_t before = 0, now = 0;
    for (size_t index = 0; index < files_.size(); ++index) {
        before += previous.files_[index]->size();
        now += files_[index]->size();
    }
    // By order (see Single): the new order of each old event taken over
    // unchanged (0 for none), and which new events are to be worked out.
    std::vector<uint32_t> moved(before + 1, 0);
    std::vector<bool> fresh(now + 1, true);
    uint32_t oldBase = 0, newBase = 0;
    for (size_t index = 0; index < files_.size(); ++index) {
        const CalendarFile& file = *files_[index];
        const CalendarFile& was = *previous.files_[index];
        const bool same = &file == &was;
        if (!same) file.shareParsed(was);
        for (uint32_t at = 0; at < file.size(); ++at) {
            const uint32_t from = same ? at : file.carriedFrom(at);
            // A text written twice takes one old component over once.
            if (from == CalendarFile::kNotCarried || moved[oldBase + from + 1]) continue;
            moved[oldBase + from + 1] = newBase + at + 1;
            fresh[newBase + at + 1] = false;
        }
        oldBase += uint32_t(was.size());
        newBase += uint32_t(file.size());
    }
    std::unordered_set<std::string_view> changed;
    eachEvent(files_, [&](uint32_t order, const CalendarFile& file, size_t at) {
        const std::string_view uid = file.identity(at).uid;
        if (fresh[order] && !uid.empty()) changed.insert(uid);
    });
    eachEvent(previous.files_, [&](uint32_t order, const CalendarFile& file, size_t at) {
        const std::string_view uid = file.identity(at).uid;
        if (!moved[order] && !uid.empty()) changed.insert(uid);
    });
    if (!changed.empty()) {
        eachEvent(previous.files_, [&](uint32_t order, const CalendarFile& file, size_t at) {
            if (moved[order] && changed.count(file.identity(at).uid)) {
                fresh[moved[order]] = true;
                moved[order] = 0;
            }
        });
    }
    for (const auto& [name, old] : previous.views_) {
        auto view = std::make_unique<ZoneView>(*this, old->device());
        view->takeOver(*old, moved, fresh);
        views_[name] = std::move(view);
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
        (event->isOverride ? overrides : singles_).push_back({event, masterOf(entry), entry.order});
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
    std::lock_guard lock(viewMutex_);
    return *view(device).compute(from, to, true);
}

} // namespace pim
