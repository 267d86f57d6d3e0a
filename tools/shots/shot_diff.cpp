/*
 * Finds where two pictures differ and draws them next to each other. The search scans for a
 * differing pixel not yet visited, then floods outwards from it over its eight neighbours, growing
 * a bounding box and a count until the group is used up. The drawing does its own comparison and
 * does not need the regions, so it also accepts pictures of different sizes. Both ignore the top
 * byte of a pixel.
 */
#include "shot_diff.h"

#include <algorithm>

namespace shots {

std::vector<Region> differingRegions(const Image& a, const Image& b) {
    std::vector<Region> regions;
    // Different sizes give the same empty result as equal pictures, so the caller has to compare
    // the sizes itself.
    if (a.width != b.width || a.height != b.height) return regions;
    const int w = a.width, h = a.height;
    // A pixel is marked when it is pushed, not when it is popped. Otherwise several neighbours
    // could push the same pixel and it would be counted more than once.
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    auto differs = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        return (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    };
    // An explicit stack: a region as large as the picture must not recurse.
    std::vector<std::pair<int, int>> pending;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * size_t(w) + size_t(x)] || !differs(x, y)) continue;
            int left = x, right = x, top = y, bottom = y;
            long count = 0;
            pending.assign(1, {x, y});
            seen[size_t(y) * size_t(w) + size_t(x)] = 1;
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                ++count;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        // Without this test, a neighbour left of column 0 would index the end of
                        // the row above.
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        uint8_t& mark = seen[size_t(ny) * size_t(w) + size_t(nx)];
                        if (mark || !differs(nx, ny)) continue;
                        mark = 1;
                        pending.push_back({nx, ny});
                    }
                }
            }
            // The edges are inclusive, hence the + 1: left 3 and right 5 make a width of 3. Boxes
            // of separate groups may overlap, since only touching pixels join a group.
            regions.push_back({left, top, right - left + 1, bottom - top + 1, count});
        }
    }
    return regions;
}

Image sideBySide(const Image& a, const Image& b) {
    constexpr int gap = 4;
    constexpr uint32_t gapColour = 0x808080;
    Image out;
    // The third panel is as wide as the wider picture: two 240-pixel pictures give 3 * 240 + 8 =
    // 728.
    out.width = a.width + b.width + std::max(a.width, b.width) + 2 * gap;
    out.height = std::max(a.height, b.height);
    out.pixels.assign(size_t(out.width) * size_t(out.height), gapColour);
    auto place = [&](const Image& from, int left) {
        for (int y = 0; y < from.height; ++y)
            std::copy_n(&from.pixels[size_t(y) * size_t(from.width)], from.width,
                        &out.pixels[size_t(y) * size_t(out.width) + size_t(left)]);
    };
    place(a, 0);
    place(b, a.width + gap);
    const int left = a.width + b.width + 2 * gap;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < std::max(a.width, b.width); ++x) {
            const bool inA = x < a.width && y < a.height, inB = x < b.width && y < b.height;
            const uint32_t pa = inA ? a.pixels[size_t(y) * size_t(a.width) + size_t(x)] & 0xFFFFFF : 0;
            const uint32_t pb = inB ? b.pixels[size_t(y) * size_t(b.width) + size_t(x)] & 0xFFFFFF : 0;
            // Red stays wherever the pixels differ or at least one picture has no pixel at this
            // place.
            uint32_t shown = 0xFF0000;
            if (inA && inB && pa == pb) {
                // A faded grey of the pixel, so the differences stand out.
                const uint32_t grey =
                    (((pa >> 16) & 0xFF) * 30 + ((pa >> 8) & 0xFF) * 59 + (pa & 0xFF) * 11) / 100;
                // Maps grey 0..255 to 160..255, so black becomes a light grey and white stays
                // white.
                const uint32_t faded = 160 + grey * 95 / 255;
                shown = faded << 16 | faded << 8 | faded;
            }
            out.pixels[size_t(y) * size_t(out.width) + size_t(left + x)] = shown;
        }
    }
    return out;
}

} // namespace shots
