// Readable pixel and rectangle comparisons for the text tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "windef.h"

inline std::string rectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

inline std::string colourText(uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", unsigned(pixel & 0xFFFFFF));
    return text;
}

// Bounding box of pixels that are not `background`, right and bottom
// inclusive; left > right when there are none.
template <class Image> RECT inkBox(const Image& image, int width, int height, uint32_t background) {
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((image.at(x, y) & 0xFFFFFF) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}
