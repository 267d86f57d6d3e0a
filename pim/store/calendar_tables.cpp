/*
 * Builds a calendar's tables from the components of its parsed files. Superseded versions are
 * dropped first; one pass then finds the series, and a second attaches overrides to them and
 * collects the single entries, because an override may come before its master. A series whose
 * event is deferred waits unread, gathering its overrides, unless one of them changes all later
 * instances. The series and entries hold pointers to events obtained from the files, so they rely
 * on those files staying alive. Exclusions are appended in any order and sorted at the end.
 */
#include "store/calendar_tables.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "store/civil_time.h"

namespace pim {

namespace {

// The exclusions and the ranges of a series both get their keys here, so they can be compared. The
// instant is used only if both sides are anchored; otherwise the wall time is put through
// seriesKey.
int64_t pointKey(const Event& series, const TimePoint& point) {
    if (series.start.anchored() && point.anchored()) return point.utc();
    return seriesKey(series, point.wall);
}

// Versions of one component share the UID and the RECURRENCE-ID (or the
// lack of one); an anchored RECURRENCE-ID is compared as an instant.
struct VersionKey {
    std::string_view uid;
    // Kept so that the map need not hash the text again on each lookup.
    uint64_t uidHash = 0;
    bool isOverride = false;
    bool anchored = false;
    // UTC if anchored, else wall time; anchored keeps equal numbers of the two kinds apart.
    int64_t recurrence = 0;

    bool operator==(const VersionKey&) const = default;
};

struct VersionHash {
    size_t operator()(const VersionKey& key) const {
        size_t hash = key.uidHash;
        // Spreads the overrides of one UID over the table. Doubling leaves the low bit for
        // anchored: 100 becomes 201 if anchored and 200 if not.
        if (key.isOverride) hash ^= std::hash<int64_t>()(key.recurrence * 2 + key.anchored) * 31 + 1;
        return hash;
    }
};

// For each place, whether a newer version of the same component is among
// them too: RFC 5546 takes the one with the highest SEQUENCE, then the
// latest DTSTAMP or LAST-MODIFIED; the last of the files wins a tie. The
// hash of each place's UID goes to uidHashes.
std::vector<bool> supersededVersions(const std::vector<std::shared_ptr<const CalendarFile>>& files,
                                     const std::vector<EventPlace>& places,
                                     std::vector<uint64_t>& uidHashes) {
    struct Best {
        size_t at;
        int64_t sequence;
        int64_t stamp;
    };
    std::vector<bool> superseded(places.size(), false);
    uidHashes.assign(places.size(), 0);
    std::unordered_map<VersionKey, Best, VersionHash> newest;
    for (size_t at = 0; at < places.size(); ++at) {
        const CalendarFile& file = *files[places[at].file];
        const size_t index = places[at].index;
        const CalendarFile::Identity identity = file.identity(index);
        // Components without a UID cannot be versions of one another: none is superseded, and
        // their hash stays 0.
        if (identity.uid.empty()) continue;
        uidHashes[at] = uidHash(identity.uid);
        VersionKey key{identity.uid, uidHashes[at]};
        if (const TimePoint* recurrenceId = identity.recurrenceId) {
            key.isOverride = true;
            key.anchored = recurrenceId->anchored();
            key.recurrence = key.anchored ? recurrenceId->utc() : recurrenceId->wall;
        }
        const Best candidate{at, identity.sequence, identity.stamp};
        // For a known key emplace changes nothing and slot is the best version so far.
        auto [slot, added] = newest.emplace(key, candidate);
        if (added) continue;
        Best& best = slot->second;
        // SEQUENCE decides before the stamp: sequence 2 with stamp 10 beats sequence 1 with stamp
        // 99. With both equal, >= lets the later place win.
        if (std::tie(candidate.sequence, candidate.stamp) >= std::tie(best.sequence, best.stamp)) {
            superseded[best.at] = true;
            best = candidate;
        } else {
            superseded[at] = true;
        }
    }
    return superseded;
}

} // namespace

// Later cases replace earlier ones, and two days are added at the end. A timed event with neither
// end nor duration gets just those two days, an all-day one gets three. An end before the start
// counts as length 0.
int64_t lengthOf(const Event& event) {
    int64_t length = 0;
    if (event.hasEnd) length = event.end.wall - event.start.wall;
    if (event.hasEnd && event.start.anchored() && event.end.anchored())
        length = event.end.utc() - event.start.utc();
    // The extra hour allows for a nominal day that lasts 25 hours when clocks go back.
    if (event.hasDuration)
        length = event.duration.nominalDays * kSecondsPerDay + event.duration.exactSeconds + 3600;
    if (!event.hasEnd && !event.hasDuration && event.allDay()) length = kSecondsPerDay;
    for (const ExtraDate& extra : event.rdates)
        if (extra.hasEnd) length = std::max(length, extra.end.wall - extra.start.wall + 86400);
    // Mixed anchors of start and end can be a day off either way.
    return std::max<int64_t>(length, 0) + 2 * kSecondsPerDay;
}

std::vector<EventPlace> everyEvent(const std::vector<std::shared_ptr<const CalendarFile>>& files) {
    std::vector<EventPlace> places;
    size_t count = 0;
    for (const auto& file : files)
        count += file->size();
    places.reserve(count);
    uint32_t order = 0;
    // Files in the order given, then components by index, so a higher order means a later file or
    // a later place in the same one.
    for (uint32_t file = 0; file < files.size(); ++file)
        for (uint32_t index = 0; index < files[file]->size(); ++index)
            places.push_back({++order, file, index});
    return places;
}

// Leaves the lists unsorted, since overrides may still add to them; sortExclusions must follow.
Series seriesOf(const Event& event, uint32_t order) {
    Series series{&event, order, {}, {}, {}};
    for (const TimePoint& excluded : event.exdates) {
        // A date-only EXDATE on a series with times leaves out the whole day, so it is kept as a
        // day number rather than as one instance's key.
        if (excluded.anchor == Anchor::Date && event.start.anchor != Anchor::Date)
            series.excludedDays.push_back(floorDiv(excluded.wall, kSecondsPerDay));
        else
            series.excludedKeys.push_back(pointKey(event, excluded));
    }
    return series;
}

// A null override still removes its instance. For one of every later instance, the range also
// keeps the shift, both times taken in the master's frame: an instance at 10:00 moved to 11:30
// shifts by 5400 seconds.
void exclude(Series& series, const TimePoint& recurrenceId, const Event* override) {
    const Event& master = *series.event;
    series.excludedKeys.push_back(pointKey(master, recurrenceId));
    if (override && override->thisAndFuture)
        series.ranges.push_back({pointKey(master, recurrenceId), frameWall(master, recurrenceId),
                                 frameWall(master, override->start) - frameWall(master, recurrenceId),
                                 override});
}

void readWaitingSeries(const std::vector<std::shared_ptr<const CalendarFile>>& files, WaitingSeries& waiting,
                       std::vector<Series>& series) {
    // Set even if the read then fails; a null event is what tells the failure, and series is left
    // as it was.
    waiting.read = true;
    waiting.event = files[waiting.file]->event(waiting.index);
    if (!waiting.event) return;
    Series read = seriesOf(*waiting.event, waiting.order);
    // Each place listed here must have a RECURRENCE-ID, as it is dereferenced unchecked;
    // assembleTables adds only such places.
    for (const auto& [file, index] : waiting.overrides) {
        const CalendarFile& owner = *files[file];
        exclude(read, *owner.identity(index).recurrenceId, owner.parsedEvent(index));
    }
    sortExclusions(read);
    series.push_back(std::move(read));
}

void sortExclusions(Series& series) {
    std::sort(series.excludedKeys.begin(), series.excludedKeys.end());
    std::sort(series.excludedDays.begin(), series.excludedDays.end());
    std::sort(series.ranges.begin(), series.ranges.end(),
              [](const Series::Range& a, const Series::Range& b) { return a.key < b.key; });
}

CalendarTables assembleTables(const std::vector<std::shared_ptr<const CalendarFile>>& files,
                              const std::vector<EventPlace>& places) {
    CalendarTables tables;
    const std::vector<bool> superseded = supersededVersions(files, places, tables.uidHashes);
    // The series of each UID, by its place in series or, while it waits,
    // in waiting.
    struct Master {
        bool waits;
        size_t at;
    };
    std::unordered_map<std::string_view, Master> masters;
    // Masters only: an override met here is left for the second pass, when every master is known.
    for (size_t at = 0; at < places.size(); ++at) {
        if (superseded[at]) continue;
        const EventPlace& place = places[at];
        const CalendarFile& file = *files[place.file];
        if (file.isDeferredSeries(place.index)) {
            const std::string_view uid = file.identity(place.index).uid;
            // The size before push_back is the index the new element will get.
            if (!uid.empty()) masters.emplace(uid, Master{true, tables.waiting.size()});
            tables.waiting.push_back({place.order,
                                      place.file,
                                      place.index,
                                      file.earliest(place.index),
                                      file.latest(place.index),
                                      {}});
            continue;
        }
        if (file.isDeferred(place.index)) continue;
        const Event& event = *file.event(place.index);
        // Taken before the filter below, so single events and overrides count towards the bound
        // too.
        tables.longest = std::max(tables.longest, lengthOf(event));
        if (event.isOverride || !event.recurring()) continue;
        if (!event.uid.empty()) masters.emplace(event.uid, Master{false, tables.series.size()});
        tables.series.push_back(seriesOf(event, place.order));
    }
    for (size_t at = 0; at < places.size(); ++at) {
        const EventPlace& place = places[at];
        const CalendarFile& file = *files[place.file];
        if (superseded[at] || file.isDeferredSeries(place.index)) continue;
        SingleEntry entry{file.writtenStart(place.index), place.order, place.file, place.index, nullptr};
        const CalendarFile::Identity identity = file.identity(place.index);
        // Only an override that waits, or one of every later instance, needs
        // its event here.
        const Event* event = file.parsedEvent(place.index);
        if (!identity.recurrenceId) {
            // Deferred series were skipped above, so a null event here is a single one not yet
            // read; a recurring event already stands in series.
            if (!event || !event->recurring()) tables.entries.push_back(entry);
            continue;
        }
        // The reference holds to the end of this turn, as nothing else is appended to entries
        // before then.
        SingleEntry& added = tables.entries.emplace_back(entry);
        auto master = masters.find(identity.uid);
        // An override without a master stays as an entry of its own.
        if (master == masters.end()) continue;
        if (master->second.waits) {
            WaitingSeries& waiting = tables.waiting[master->second.at];
            waiting.overrides.emplace_back(place.file, place.index);
            // Waiting series are not removed from the table, so this index stays good even after
            // the series has been read.
            added.waitingMaster = uint32_t(master->second.at);
            if (!event || !event->thisAndFuture) continue;
            // It moves the series' later instances: the series is read with
            // it.
            readWaitingSeries(files, waiting, tables.series);
            if (!waiting.event) {
                // The UID is forgotten, so its later overrides are entered as if they had no
                // master.
                masters.erase(master);
                continue;
            }
            // The series was just appended, hence size - 1. Later overrides now go straight to it;
            // added to the waiting list after the read, they would not be excluded.
            master->second = Master{false, tables.series.size() - 1};
            continue;
        }
        // Looked up afresh each turn, because reading a waiting series may reallocate the vector.
        Series& series = tables.series[master->second.at];
        exclude(series, *identity.recurrenceId, event);
        added.master = series.event;
    }
    std::sort(tables.entries.begin(), tables.entries.end(), entryBefore);
    // Includes series already sorted when read, since later overrides may have appended to them.
    for (Series& series : tables.series)
        sortExclusions(series);
    return tables;
}

} // namespace pim
