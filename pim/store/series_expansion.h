// The instances of a recurring series within a window of its own wall clock:
// each RRULE's from the rule expander (which begins near the window), with
// its UNTIL applied to the instants, DTSTART and RDATEs added, each instance
// once, EXDATEs and overridden instances left out.
#pragma once
#include <cstddef>
#include <limits>
#include <vector>

#include "store/calendar.h"

namespace pim {

struct Instance {
    int64_t wall; // in the series' frame
    const ExtraDate* extra = nullptr;
};

// Instances whose frame wall time lies in [from, to), in order. Once the
// rule has given more than most, it stops: the answer is then only a part,
// and says so by its size.
std::vector<Instance> expandSeries(const Series& series, int64_t from, int64_t to,
                                   size_t most = std::numeric_limits<size_t>::max());

} // namespace pim
