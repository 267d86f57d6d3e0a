/*
 * Draws solid or dashed lines of any width by walking the pixels from one point towards another
 * and stamping a dot or a square at each.
 */
#include <cstdlib>

#include "raster.h"

namespace wce::gdi::raster {

void line(const Target& target, POINT from, POINT to, const LineStyle& style, int& phase) {
    int x = from.x, y = from.y;
    int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    int stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
    int steps = std::max(dx, dy);
    int error = (dx > dy ? dx : -dy) / 2;
    // Width 3 covers one pixel either side of the path; width 2 covers the path and the next pixel
    // right and down.
    int half = style.width > 1 ? (style.width - 1) / 2 : 0;
    // From (0,0) to (4,2) this visits (0,0), (1,0), (2,1) and (3,1), leaving the end point
    // undrawn.
    for (int i = 0; i < steps; ++i) {
        bool on = !style.dashed || phase % kDashPeriod < kDashOn;
        if (on || style.fillGaps) {
            uint32_t pixel = on ? style.pixel : style.gapPixel;
            if (half == 0 && style.width <= 1) {
                plot(target, x, y, pixel);
            } else {
                fill(target, RECT{x - half, y - half, x - half + style.width, y - half + style.width}, pixel);
            }
        }
        if (style.dashed) phase = (phase + 1) % kDashPeriod;
        // Bresenham: step along the major axis, and the minor one when the
        // error crosses zero.
        int e = error;
        if (e > -dx) {
            error -= dy;
            x += stepX;
        }
        if (e < dy) {
            error += dx;
            y += stepY;
        }
    }
}

} // namespace wce::gdi::raster
