// Writes one of the benchmarks' calendars of N events to a file, so that
// other programs can be measured on the very same text.
//
//   write_calendar N FILE [generated|exported]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "calendar_mix.h"

int main(int argc, char** argv) {
    const std::optional<CalendarMix> mix = argc == 4 ? mixNamed(argv[3]) : CalendarMix::Generated;
    if ((argc != 3 && argc != 4) || !mix) {
        std::fprintf(stderr, "usage: %s EVENTS FILE [generated|exported]\n", argv[0]);
        return 2;
    }
    const int events = std::atoi(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    out << calendarOfMix(*mix, events);
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
