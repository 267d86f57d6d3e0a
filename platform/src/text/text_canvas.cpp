#include "text_canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gdi/objects.h"

namespace wce::text {

namespace {
// A logical coordinate moved to the surface, kept within LONG.
LONG shifted(LONG value, LONG by) {
    return LONG(std::clamp(int64_t(value) + by, int64_t(INT32_MIN), int64_t(INT32_MAX)));
}
} // namespace

TextCanvas::TextCanvas(gdi::DcObject& dc, const RECT* clip) : dc_(dc) {
    if (clip) {
        clipped_ = true;
        clip_ = *clip;
    }
    if (!dc.surface) return;
    bounds_.left = std::max(dc.clip.left, LONG(0));
    bounds_.top = std::max(dc.clip.top, LONG(0));
    bounds_.right = std::min(dc.clip.right, LONG(dc.surface->width));
    bounds_.bottom = std::min(dc.clip.bottom, LONG(dc.surface->height));
    if (clipped_) {
        bounds_.left = std::max(bounds_.left, shifted(clip_.left, dc.origin.x));
        bounds_.top = std::max(bounds_.top, shifted(clip_.top, dc.origin.y));
        bounds_.right = std::min(bounds_.right, shifted(clip_.right, dc.origin.x));
        bounds_.bottom = std::min(bounds_.bottom, shifted(clip_.bottom, dc.origin.y));
    }
}

uint32_t TextCanvas::pixelOf(COLORREF colour) const {
    return dc_.surface ? gdi::surfacePixel(*dc_.surface, colour) : 0;
}

bool TextCanvas::coveredAt(int sx, int sy) const {
    for (const RECT& r : dc_.excluded)
        if (sx >= r.left && sy >= r.top && sx < r.right && sy < r.bottom) return true;
    return false;
}

void TextCanvas::plot(int x, int y, uint32_t pixel) {
    int sx = x + dc_.origin.x, sy = y + dc_.origin.y;
    if (sx < bounds_.left || sy < bounds_.top || sx >= bounds_.right || sy >= bounds_.bottom) return;
    if (!coveredAt(sx, sy)) dc_.surface->at(sx, sy) = pixel;
}

void TextCanvas::fill(const RECT& rect, COLORREF colour) {
    if (!dc_.surface) return;
    RECT r = rect;
    if (clipped_) {
        r.left = std::max(r.left, clip_.left);
        r.top = std::max(r.top, clip_.top);
        r.right = std::min(r.right, clip_.right);
        r.bottom = std::min(r.bottom, clip_.bottom);
    }
    uint32_t pixel = pixelOf(colour);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            plot(x, y, pixel);
}

void TextCanvas::glyph(const Glyph& glyph, int penX, int baseline, COLORREF colour) {
    if (!dc_.surface || glyph.width <= 0 || glyph.rows <= 0) return;
    uint32_t pixel = pixelOf(colour);
    // The glyph's box on the surface, cut to the bounds once.
    int64_t left = int64_t(penX) + glyph.left + dc_.origin.x;
    int64_t top = int64_t(baseline) - glyph.top + dc_.origin.y;
    int x0 = int(std::max<int64_t>(0, bounds_.left - left));
    int y0 = int(std::max<int64_t>(0, bounds_.top - top));
    int x1 = int(std::min<int64_t>(glyph.width, bounds_.right - left));
    int y1 = int(std::min<int64_t>(glyph.rows, bounds_.bottom - top));
    bool excluded = !dc_.excluded.empty();
    for (const Glyph::Run& run : glyph.runs) {
        if (run.row < y0 || run.row >= y1) continue;
        int from = std::max<int>(run.from, x0), to = std::min<int>(run.to, x1);
        if (from >= to) continue;
        int sy = int(top + run.row);
        int sx0 = int(left + from), sx1 = int(left + to);
        uint32_t* row = dc_.surface->row(sy);
        if (!excluded) {
            std::fill(row + sx0, row + sx1, pixel);
            continue;
        }
        for (int sx = sx0; sx < sx1; ++sx)
            if (!coveredAt(sx, sy)) row[sx] = pixel;
    }
}

} // namespace wce::text
