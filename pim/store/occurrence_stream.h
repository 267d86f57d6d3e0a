// The occurrences of a range that holds too many to keep at once (a series
// of seconds over a month), in the store's order, worked out a slice of the
// range at a time as they are read. Each slice is what the calendar gives
// for it alone, and a slice holds every occurrence starting in it, so the
// whole is what one query of the range gives.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "store/calendar.h"

namespace pim {

class OccurrenceStream {
public:
    OccurrenceStream(std::shared_ptr<const Calendar> calendar, ZonePtr device, int64_t from, int64_t to);
    // The next occurrence; false after the last.
    bool next(Occurrence& out);
    // Back to before the first.
    void restart();

private:
    std::shared_ptr<const Calendar> calendar_;
    ZonePtr device_;
    int64_t from_, to_;
    int64_t sliceEnd_;
    int64_t length_;
    std::vector<Occurrence> slice_;
    size_t at_ = 0;
};

} // namespace pim
