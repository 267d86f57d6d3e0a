// shot-compare A.png B.png [--side-by-side OUT.png]
//
// Compares two pictures pixel by pixel. Exit 0: the same size and every pixel
// equal; 1: they differ (the size, or each region of differing pixels as
// "x,y WxH: N pixels"); 2: bad arguments or unreadable files.
#include <cstdio>
#include <string>

#include "png_read.h"
#include "shot_diff.h"

int main(int argc, char** argv) {
    std::string first, second, sideBySide;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--side-by-side" && i + 1 < argc) {
            sideBySide = argv[++i];
        } else if (first.empty()) {
            first = argument;
        } else if (second.empty()) {
            second = argument;
        } else {
            first.clear();
            break;
        }
    }
    if (first.empty() || second.empty()) {
        std::fprintf(stderr, "usage: shot-compare A.png B.png [--side-by-side OUT.png]\n");
        return 2;
    }
    shots::Image a, b;
    std::string error;
    if (!today::readPng(first, &a, &error) || !today::readPng(second, &b, &error)) {
        std::fprintf(stderr, "shot-compare: %s\n", error.c_str());
        return 2;
    }
    const bool sameSize = a.width == b.width && a.height == b.height;
    const std::vector<shots::Region> regions = shots::differingRegions(a, b);
    if (sameSize && regions.empty()) return 0;
    if (!sameSize) std::printf("size %dx%d, not %dx%d\n", b.width, b.height, a.width, a.height);
    for (const shots::Region& r : regions)
        std::printf("%d,%d %dx%d: %ld pixels\n", r.x, r.y, r.width, r.height, r.pixels);
    if (!sideBySide.empty() && !today::writePng(sideBySide, shots::sideBySide(a, b), &error)) {
        std::fprintf(stderr, "shot-compare: %s\n", error.c_str());
        return 2;
    }
    return 1;
}
