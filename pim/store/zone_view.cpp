#include "store/zone_view.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "store/civil_time.h"
#include "store/fast_path.h"
#include "store/series_expansion.h"

namespace pim {

namespace {
// Frame, written and device wall clocks differ by less than this.
constexpr int64_t kZoneSlack = 2 * kSecondsPerDay;
// A wall time and the instant it names order alike but within an hour that
// occurs twice.
constexpr int64_t kFoldSlack = 3 * 3600;
// Open-ended questions about series are answered within these years.
const int64_t kEarliest = wallSeconds(1900, 1, 1, 0, 0, 0);
const int64_t kLatest = wallSeconds(2100, 1, 1, 0, 0, 0);

// Stops at the limit instead of overflowing, so an open end given as the smallest value stays
// open.
int64_t minusSlack(int64_t value) {
    return value < std::numeric_limits<int64_t>::min() + kZoneSlack ? std::numeric_limits<int64_t>::min()
                                                                    : value - kZoneSlack;
}
int64_t plusSlack(int64_t value) {
    return value > std::numeric_limits<int64_t>::max() - kZoneSlack ? std::numeric_limits<int64_t>::max()
                                                                    : value + kZoneSlack;
}

// A first part is taken over rather than copied: the index of a large
// calendar is not held twice while it is built.
void append(std::vector<Occurrence>& items, std::vector<Occurrence>&& more) {
    if (items.empty())
        items = std::move(more);
    else
        items.insert(items.end(), more.begin(), more.end());
}

// A list grown by doubling may hold nearly twice its size; a segment keeps
// it for as long as the view lives, so it is cut to its size first.
std::shared_ptr<const std::vector<Occurrence>> shared(std::vector<Occurrence>&& items) {
    if (items.capacity() - items.size() > items.size() / 8) items.shrink_to_fit();
    return std::make_shared<const std::vector<Occurrence>>(std::move(items));
}

// The wall times of their own frames within which the instances of series
// that start in [from, to) of the device's lie.
std::pair<int64_t, int64_t> frameWindow(int64_t from, int64_t to) {
    return {std::max(from, kEarliest) - kZoneSlack, std::min(to, kLatest) + kZoneSlack};
}

// Ties of start keep the order in which they were found: a series' own
// instances in the order of its frame.
void order(std::vector<Occurrence>& items) { std::stable_sort(items.begin(), items.end(), startsBefore); }
} // namespace

ZoneView::ZoneView(const Calendar& calendar, ZonePtr device)
    : calendar_(calendar), device_(std::move(device)) {}

void ZoneView::collectSingles(const std::vector<SingleEntry>& entries, int64_t from, int64_t to,
                              std::vector<Occurrence>& out) const {
    auto first = entries.begin();
    int64_t last = std::numeric_limits<int64_t>::max();
    // Worked out afresh, every event is looked at: the reference the start
    // written in the file is checked against.
    if (fastPath()) {
        first = std::lower_bound(
            entries.begin(), entries.end(), minusSlack(from),
            [](const SingleEntry& entry, int64_t value) { return entry.writtenStart < value; });
        last = plusSlack(to);
    }
    for (auto it = first; it != entries.end() && it->writtenStart < last; ++it) {
        const Event* event = calendar_.eventOf(*it);
        if (!event) continue;
        Occurrence occurrence =
            occurrenceOf(*event, event->start.wall, *device_, nullptr, calendar_.masterOf(*it));
        if (occurrence.start < from || occurrence.start >= to) continue;
        occurrence.order = it->order;
        out.push_back(occurrence);
    }
}

bool ZoneView::collectInstances(const Series& series, int64_t from, int64_t to, size_t most,
                                std::vector<Occurrence>& out) const {
    const auto [frameFrom, frameTo] = frameWindow(from, to);
    if (frameFrom >= frameTo) return out.size() <= most;
    const Event& event = *series.event;
    int64_t earliest = event.start.wall;
    for (const ExtraDate& extra : event.rdates)
        earliest = std::min(earliest, frameWall(event, extra.start));
    // The instances before the first range override, then those each range
    // override moves: each part is expanded where its instances land in the
    // window once moved, so no more than the window is.
    const auto& ranges = series.ranges;
    for (size_t part = 0; part <= ranges.size(); ++part) {
        const Series::Range* range = part == 0 ? nullptr : &ranges[part - 1];
        const int64_t shift = range ? range->shift : 0;
        int64_t begin = frameFrom - shift, end = frameTo - shift;
        if (range) begin = std::max(begin, range->frame - kFoldSlack);
        if (part < ranges.size()) end = std::min(end, ranges[part].frame + kFoldSlack);
        if (begin >= end || earliest >= end) continue;
        if (out.size() > most) return false;
        const size_t room = most - out.size();
        const std::vector<Instance> instances = expandSeries(series, begin, end, room);
        if (most != kNoLimit && instances.size() > room) return false;
        for (const Instance& instance : instances) {
            if (!ranges.empty() && series.rangeOf(seriesKey(event, instance.wall)) != range) continue;
            Occurrence occurrence = instanceOf(series, instance.wall, *device_, instance.extra);
            if (occurrence.start < from || occurrence.start >= to) continue;
            occurrence.order = series.order;
            out.push_back(occurrence);
        }
    }
    return out.size() <= most;
}

std::optional<std::vector<Occurrence>> ZoneView::collect(int64_t from, int64_t to, size_t most) const {
    std::vector<Occurrence> items;
    collectSingles(calendar_.singleEntries(), from, to, items);
    const auto [frameFrom, frameTo] = frameWindow(from, to);
    if (frameFrom < frameTo)
        for (const Series& series : calendar_.series(frameFrom, frameTo))
            if (!collectInstances(series, from, to, most, items)) return std::nullopt;
    if (items.size() > most) return std::nullopt;
    order(items);
    return items;
}

std::optional<std::vector<Occurrence>> ZoneView::compute(int64_t from, int64_t to, bool expand,
                                                         size_t most) const {
    if (from >= to) return std::vector<Occurrence>();
    if (expand) return collect(from, to, most);
    std::vector<Occurrence> items;
    collectSingles(calendar_.singleEntries(), from, to, items);
    // A series' first instance is DTSTART, which its own wall clock has
    // within the slack of the device's.
    for (const Series& series : calendar_.series(minusSlack(from), plusSlack(to))) {
        Occurrence first = occurrenceOf(*series.event, series.event->start.wall, *device_);
        first.order = series.order;
        if (first.start >= from && first.start < to) items.push_back(first);
    }
    order(items);
    return items;
}

void ZoneView::takeOver(const ZoneView& previous, const std::vector<uint32_t>& moved,
                        const std::vector<SingleEntry>& entries, const std::vector<bool>& remade) {
    segments_.reserve(previous.segments_.size());
    for (const Segment& segment : previous.segments_) {
        std::vector<Occurrence> added;
        collectSingles(entries, segment.from, segment.to, added);
        // The series that wait cannot reach a range the old index holds, or
        // it would have read them, but for those made again.
        const auto [frameFrom, frameTo] = frameWindow(segment.from, segment.to);
        if (frameFrom < frameTo)
            for (const Series& series : calendar_.series(frameFrom, frameTo))
                if (remade[series.order]) collectInstances(series, segment.from, segment.to, kNoLimit, added);
        const std::vector<Occurrence>& items = *segment.items;
        // A segment the change leaves as it was is the very same list.
        if (added.empty() && std::all_of(items.begin(), items.end(), [&](const Occurrence& item) {
                return moved[item.order] == item.order;
            })) {
            segments_.push_back(segment);
            continue;
        }
        order(added);
        std::vector<Occurrence> kept;
        kept.reserve(items.size() + added.size());
        for (Occurrence item : items) {
            item.order = moved[item.order];
            if (item.order) kept.push_back(item);
        }
        // The orders kept are renumbered in the order they had, so what is
        // kept is still sorted.
        const size_t middle = kept.size();
        kept.insert(kept.end(), added.begin(), added.end());
        std::inplace_merge(kept.begin(), kept.begin() + ptrdiff_t(middle), kept.end(), startsBefore);
        segments_.push_back({segment.from, segment.to, shared(std::move(kept))});
    }
}

const ZoneView::Segment* ZoneView::cover(int64_t from, int64_t to, size_t most) {
    // The segments that overlap [from, to), and the gaps between them. One
    // that only touches it stays as it is: a range next to the ones asked
    // (the next month) is a segment of its own rather than a copy of them
    // all joined.
    auto first = std::lower_bound(segments_.begin(), segments_.end(), from,
                                  [](const Segment& segment, int64_t value) { return segment.to <= value; });
    if (first != segments_.end() && first->from <= from && first->to >= to) return &*first;
    auto last = first;
    int64_t joinedFrom = from;
    std::vector<Occurrence> joined;
    int64_t at = from;
    for (; last != segments_.end() && last->from < to; ++last) {
        if (last->from > at) {
            std::optional<std::vector<Occurrence>> gap = collect(at, last->from, most);
            if (!gap) return nullptr;
            append(joined, std::move(*gap));
        }
        joinedFrom = std::min(joinedFrom, last->from);
        joined.insert(joined.end(), last->items->begin(), last->items->end());
        at = std::max(at, last->to);
    }
    if (at < to) {
        std::optional<std::vector<Occurrence>> gap = collect(at, to, most);
        if (!gap) return nullptr;
        append(joined, std::move(*gap));
    }
    auto slot = segments_.erase(first, last);
    return &*segments_.insert(slot, {joinedFrom, std::max(to, at), shared(std::move(joined))});
}

std::optional<std::vector<Occurrence>> ZoneView::query(int64_t from, int64_t to, bool expand, size_t most) {
    if (from >= to) return std::vector<Occurrence>();
    if (!expand) return compute(from, to, false);
    std::optional<OccurrenceList> found = list(from, to, most);
    if (!found) return std::nullopt;
    return std::vector<Occurrence>(found->begin(), found->end());
}

std::optional<OccurrenceList> ZoneView::list(int64_t from, int64_t to, size_t most) {
    if (from >= to) return OccurrenceList();
    const Segment* found = cover(from, to, most);
    if (!found) return std::nullopt;
    const std::vector<Occurrence>& items = *found->items;
    auto begin = std::lower_bound(items.begin(), items.end(), from,
                                  [](const Occurrence& item, int64_t value) { return item.start < value; });
    auto end = std::lower_bound(begin, items.end(), to,
                                [](const Occurrence& item, int64_t value) { return item.start < value; });
    return OccurrenceList(found->items, size_t(begin - items.begin()), size_t(end - begin));
}

} // namespace pim
