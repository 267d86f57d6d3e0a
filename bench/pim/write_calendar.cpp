// Writes the benchmarks' generated calendar of N events to a file, so that
// other programs can be measured on the very same text.
//
//   write_calendar N FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "generated_calendar.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EVENTS FILE\n", argv[0]);
        return 2;
    }
    const int events = std::atoi(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    out << generatedCalendar(events);
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
