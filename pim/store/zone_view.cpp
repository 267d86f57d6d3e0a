#include "store/zone_view.h"

#include <algorithm>

#include "store/civil_time.h"
#include "store/series_expansion.h"

namespace pim {

namespace {
// Frame and device wall clocks differ by less than this.
constexpr int64_t kZoneSlack = 2 * kSecondsPerDay;
// Windows that far apart are not worth joining.
constexpr int64_t kJoinGap = 62 * kSecondsPerDay;
// Open-ended questions are answered within these years.
const int64_t kEarliest = wallSeconds(1900, 1, 1, 0, 0, 0);
const int64_t kLatest = wallSeconds(2100, 1, 1, 0, 0, 0);
} // namespace

ZoneView::ZoneView(const Calendar& calendar, ZonePtr device)
    : calendar_(calendar), device_(std::move(device)) {
    singles_.reserve(calendar.singles().size());
    for (const Single& single : calendar.singles()) {
        Occurrence occurrence =
            occurrenceOf(*single.event, single.event->start.wall, *device_, nullptr, single.master);
        occurrence.order = single.order;
        singles_.push_back(occurrence);
    }
    std::sort(singles_.begin(), singles_.end(), startsBefore);
    for (const Series& series : calendar.series()) {
        Occurrence first = occurrenceOf(*series.event, series.event->start.wall, *device_);
        first.order = series.order;
        firsts_.push_back(first);
    }
    windows_.resize(calendar.series().size());
}

void ZoneView::append(size_t index, int64_t from, int64_t to, Window& into) {
    const Series& series = calendar_.series()[index];
    for (const Instance& instance : expandSeries(series, from, to)) {
        Occurrence occurrence = occurrenceOf(*series.event, instance.wall, *device_, instance.extra);
        occurrence.order = series.order;
        into.walls.push_back(instance.wall);
        into.items.push_back(occurrence);
    }
}

void ZoneView::cover(size_t index, int64_t from, int64_t to) {
    Window& window = windows_[index];
    // A counted series is expanded by window like any other: the expander
    // counts the instances before the window without listing them.
    if (window.filled && from >= window.from && to <= window.to) return;
    if (!window.filled || to < window.from - kJoinGap || from > window.to + kJoinGap) {
        window = Window{true, from, to, {}, {}};
        append(index, from, to, window);
        return;
    }
    if (from < window.from) {
        Window before{true, from, window.from, {}, {}};
        append(index, from, window.from, before);
        before.walls.insert(before.walls.end(), window.walls.begin(), window.walls.end());
        before.items.insert(before.items.end(), window.items.begin(), window.items.end());
        before.to = window.to;
        window = std::move(before);
    }
    if (to > window.to) {
        append(index, window.to, to, window);
        window.to = to;
    }
}

std::vector<Occurrence> ZoneView::query(int64_t from, int64_t to, bool expand) {
    std::vector<Occurrence> result;
    auto first = std::lower_bound(singles_.begin(), singles_.end(), from,
                                  [](const Occurrence& item, int64_t value) { return item.start < value; });
    for (auto it = first; it != singles_.end() && it->start < to; ++it)
        result.push_back(*it);

    const int64_t frameFrom = std::max(from, kEarliest) - kZoneSlack;
    const int64_t frameTo = std::min(to, kLatest) + kZoneSlack;
    const auto& allSeries = calendar_.series();
    for (size_t index = 0; index < allSeries.size(); ++index) {
        if (!expand) {
            if (firsts_[index].start >= from && firsts_[index].start < to) result.push_back(firsts_[index]);
            continue;
        }
        const Event& event = *allSeries[index].event;
        int64_t earliest = event.start.wall;
        for (const ExtraDate& extra : event.rdates)
            earliest = std::min(earliest, frameWall(event, extra.start));
        if (earliest >= frameTo) continue;
        cover(index, frameFrom, frameTo);
        const Window& window = windows_[index];
        auto begin = std::lower_bound(window.walls.begin(), window.walls.end(), frameFrom);
        for (size_t at = static_cast<size_t>(begin - window.walls.begin());
             at < window.walls.size() && window.walls[at] < frameTo; ++at) {
            const Occurrence& item = window.items[at];
            if (item.start >= from && item.start < to) result.push_back(item);
        }
    }
    std::sort(result.begin(), result.end(), startsBefore);
    return result;
}

} // namespace pim
