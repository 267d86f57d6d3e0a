// The calendar seen from one device zone. Its index holds, sorted by start,
// every occurrence of the ranges asked so far, so that the reload of an
// unchanged calendar neither expands nor parses anything again; a range
// beyond them adds only what it does not already hold.
#pragma once
#include <vector>

#include "store/calendar.h"

namespace pim {

class ZoneView {
public:
    ZoneView(const Calendar& calendar, ZonePtr device);
    // Answered from the index, which it extends as needed.
    std::vector<Occurrence> query(int64_t from, int64_t to, bool expand);
    // Worked out afresh, keeping nothing.
    std::vector<Occurrence> compute(int64_t from, int64_t to, bool expand) const;

private:
    // A range of device wall times and every occurrence starting in it.
    struct Segment {
        int64_t from = 0;
        int64_t to = 0;
        std::vector<Occurrence> items; // by start
    };
    void collectSingles(int64_t from, int64_t to, std::vector<Occurrence>& out) const;
    void collectInstances(int64_t from, int64_t to, std::vector<Occurrence>& out) const;
    std::vector<Occurrence> collect(int64_t from, int64_t to) const;
    const Segment& cover(int64_t from, int64_t to);

    const Calendar& calendar_;
    ZonePtr device_;
    std::vector<Segment> segments_; // disjoint, by from
};

} // namespace pim
