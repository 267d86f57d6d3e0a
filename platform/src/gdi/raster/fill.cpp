/*
 * Solid fills, pattern raster operations, single pixels and the dotted frame, all drawn through a
 * Target. Fills and patterns ask it for the visible runs of each row, while plot and dottedFrame
 * test pixel by pixel, so clipping stays out of the drawing code.
 */
#include "raster.h"

namespace wce::gdi::raster {

uint32_t rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t dest) {
    switch (code) {
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    case 0xCC:
        return source;
    case 0xF0:
        return pattern;
    case 0xAA:
        return dest;
    case 0xEE:
        return source | dest;
    case 0x88:
        return source & dest;
    case 0x66:
        return source ^ dest;
    case 0x55:
        return ~dest & 0xFFFFFF;
    default:
        break;
    }
    // Bit i of the code is the result for pattern bit (i >> 2), source bit
    // ((i >> 1) & 1) and destination bit (i & 1).
    uint32_t result = 0;
    // Code 0x5A has bits 1, 3, 4 and 6 set, the cases where pattern and destination differ, so it
    // yields pattern ^ dest.
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        uint32_t p = (i & 4) ? pattern : ~pattern;
        uint32_t s = (i & 2) ? source : ~source;
        uint32_t d = (i & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    // The complements above also set the top byte, which pixels keep clear.
    return result & 0xFFFFFF;
}

void fill(const Target& target, const RECT& rect, uint32_t pixel) {
    for (int y = rect.top; y < rect.bottom; ++y)
        target.spans(y, rect.left, rect.right, [&](int x0, int x1) {
            uint32_t* row = target.surface.row(y);
            std::fill(row + x0, row + x1, pixel);
        });
}

void patternRop(const Target& target, const RECT& rect, uint32_t pattern, DWORD rop) {
    uint8_t code = ropCode(rop);
    // A plain pattern copy needs no destination reads.
    if (code == 0xF0) return fill(target, rect, pattern);
    for (int y = rect.top; y < rect.bottom; ++y)
        target.spans(y, rect.left, rect.right, [&](int x0, int x1) {
            uint32_t* row = target.surface.row(y);
            for (int x = x0; x < x1; ++x)
                row[x] = rop3(code, pattern, 0, row[x]);
        });
}

void plot(const Target& target, int x, int y, uint32_t pixel) {
    if (target.visible(x, y)) target.surface.at(x, y) = pixel;
}

void dottedFrame(const Target& target, const RECT& rect) {
    auto flip = [&](int x, int y) {
        if (target.visible(x, y)) target.surface.at(x, y) ^= 0xFFFFFF;
    };
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    for (int x = rect.left; x < rect.right; x += 2) {
        flip(x, rect.top);
        // On a one-row rectangle both edges are the same pixels, and a second flip would undo the
        // first.
        if (rect.bottom - 1 != rect.top) flip(x, rect.bottom - 1);
    }
    // The corners belong to the horizontal edges, so the sides leave out the top and bottom rows.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        if ((y - rect.top) % 2) continue;
        flip(rect.left, y);
        if (rect.right - 1 != rect.left) flip(rect.right - 1, y);
    }
}

} // namespace wce::gdi::raster
