// One appointment occurrence as the store hands it out: start and end as
// wall times of the device's zone, and as the object model's dates, worked
// out from them where they are read. An index holds hundreds of thousands
// of these, so they hold no more than they must.
#pragma once
#include <cstdint>
#include <string>

#include "store/civil_time.h"

namespace pim {

struct Occurrence {
    int64_t start = 0;
    int64_t end = 0;
    double startDate() const { return oleDateFromWall(start); }
    double endDate() const { return oleDateFromWall(end); }
    const std::u16string* subject = nullptr;
    bool allDay = false;
    // Ties of start keep the order of the calendar's files and events.
    uint32_t order = 0;
};

inline bool startsBefore(const Occurrence& a, const Occurrence& b) {
    return a.start != b.start ? a.start < b.start : a.order < b.order;
}

} // namespace pim
