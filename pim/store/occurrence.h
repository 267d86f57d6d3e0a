// One appointment occurrence as the store hands it out: start and end as
// wall times of the device's zone, and as the object model's dates, worked
// out once when the occurrence is made rather than at every read.
#pragma once
#include <cstdint>
#include <string>

namespace pim {

struct Occurrence {
    int64_t start = 0;
    int64_t end = 0;
    double startDate = 0;
    double endDate = 0;
    const std::u16string* subject = nullptr;
    bool allDay = false;
    // Ties of start keep the order of the calendar's files and events.
    uint32_t order = 0;
};

inline bool startsBefore(const Occurrence& a, const Occurrence& b) {
    return a.start != b.start ? a.start < b.start : a.order < b.order;
}

} // namespace pim
