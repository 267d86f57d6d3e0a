// The calendar seen from one device zone. Its index holds, sorted by start,
// every occurrence of the ranges asked so far, so that the reload of an
// unchanged calendar neither expands nor parses anything again; a range
// beyond them adds only what it does not already hold.
#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "store/calendar.h"
#include "store/occurrence_list.h"

namespace pim {

class ZoneView {
public:
    ZoneView(const Calendar& calendar, ZonePtr device);
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    // Answered from the index, which it extends as needed; nothing when the
    // range holds more than most occurrences, and then the index is as it
    // was.
    std::optional<std::vector<Occurrence>> query(int64_t from, int64_t to, bool expand,
                                                 size_t most = kNoLimit);
    // The same, expanded, as a run of the index itself.
    std::optional<OccurrenceList> list(int64_t from, int64_t to, size_t most = kNoLimit);
    // The index of the view of the calendar this one's replaces: moved
    // gives, by order, the order each occurrence's event has here (0 for
    // one to leave out); the occurrences of the entries given (by
    // writtenStart) and of the series remade marks by order are worked out
    // for each of its ranges anew.
    void takeOver(const ZoneView& previous, const std::vector<uint32_t>& moved,
                  const std::vector<SingleEntry>& entries, const std::vector<bool>& remade);
    const ZonePtr& device() const { return device_; }

    // Worked out afresh, keeping nothing.
    std::optional<std::vector<Occurrence>> compute(int64_t from, int64_t to, bool expand,
                                                   size_t most = kNoLimit) const;

private:
    // A range of device wall times and every occurrence starting in it.
    struct Segment {
        int64_t from = 0;
        int64_t to = 0;
        // By start; never changed once the segment is made, as the runs
        // handed out share it.
        std::shared_ptr<const std::vector<Occurrence>> items;
    };
    // The occurrences of entries (by writtenStart) starting in [from, to).
    void collectSingles(const std::vector<SingleEntry>& entries, int64_t from, int64_t to,
                        std::vector<Occurrence>& out) const;
    // The series' occurrences starting in [from, to); false once out holds
    // more than most.
    bool collectInstances(const Series& series, int64_t from, int64_t to, size_t most,
                          std::vector<Occurrence>& out) const;
    std::optional<std::vector<Occurrence>> collect(int64_t from, int64_t to, size_t most) const;
    const Segment* cover(int64_t from, int64_t to, size_t most);

    const Calendar& calendar_;
    ZonePtr device_;
    std::vector<Segment> segments_; // disjoint, by from
};

} // namespace pim
