// Comparing two pictures pixel by pixel: the rectangles around each group of
// differing pixels that touch (also diagonally), and a side-by-side picture.
#pragma once
#include <vector>

#include "png_writer.h"

namespace shots {

// Pixels as 0x00RRGGBB, row by row from the top: the host's screen pictures.
using Image = today::Picture;

struct Region {
    int x = 0, y = 0, width = 0, height = 0;
    long pixels = 0; // how many differ inside
};

// The groups of differing pixels of two pictures of the same size, in order of
// their first pixel (top to bottom, left to right).
std::vector<Region> differingRegions(const Image& a, const Image& b);

// a, b and the differences (red on a faded copy of a) side by side, with
// 4-pixel gaps; pictures of different sizes are placed top-aligned.
Image sideBySide(const Image& a, const Image& b);

} // namespace shots
