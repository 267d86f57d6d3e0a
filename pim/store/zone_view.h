// The calendar seen from one device zone: single appointments converted and
// ordered once, and for each series the instances of the windows asked so
// far, so that the reload of an unchanged calendar expands nothing again.
#pragma once
#include <vector>

#include "store/calendar.h"

namespace pim {

class ZoneView {
public:
    ZoneView(const Calendar& calendar, ZonePtr device);
    std::vector<Occurrence> query(int64_t from, int64_t to, bool expand);

private:
    struct Window {
        bool filled = false;
        int64_t from = 0;
        int64_t to = 0;
        std::vector<int64_t> walls; // frame wall times, parallel to items
        std::vector<Occurrence> items;
    };
    void cover(size_t seriesIndex, int64_t from, int64_t to);
    void append(size_t seriesIndex, int64_t from, int64_t to, Window& into);

    const Calendar& calendar_;
    ZonePtr device_;
    std::vector<Occurrence> singles_; // by start
    std::vector<Occurrence> firsts_;  // each series' first instance, by series
    std::vector<Window> windows_;     // by series
};

} // namespace pim
