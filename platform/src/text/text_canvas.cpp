/*
 * Text output lands here as solid pixels: filled rectangles and the ink runs of cached glyphs,
 * written straight into the DC's 32-bit surface. The constructor works out the visible bounds
 * once, and both drawing calls then shift their logical coordinates by the DC's origin and cut to
 * those bounds. Without a surface there is no target, and both calls do nothing.
 */
#include "text_canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gdi/objects.h"
#include "gdi/raster/raster.h"

namespace wce::text {

namespace {
// A logical coordinate moved to the surface, kept within LONG.
LONG shifted(LONG value, LONG by) {
    // The sum is taken in 64 bits, so 2147483647 shifted by 10 stays 2147483647 instead of
    // wrapping to a negative edge.
    return LONG(std::clamp(int64_t(value) + by, int64_t(INT32_MIN), int64_t(INT32_MAX)));
}

RECT onSurface(const RECT& rect, POINT origin) {
    return RECT{shifted(rect.left, origin.x), shifted(rect.top, origin.y), shifted(rect.right, origin.x),
                shifted(rect.bottom, origin.y)};
}
} // namespace

TextCanvas::TextCanvas(gdi::DcObject& dc, const RECT* clip) : dc_(dc) {
    if (!dc.surface) return;
    RECT bounds = dc.clip;
    if (clip) {
        const RECT call = onSurface(*clip, dc.origin);
        // The call's rectangle can only shrink the DC's clip, never widen it.
        bounds.left = std::max(bounds.left, call.left);
        bounds.top = std::max(bounds.top, call.top);
        bounds.right = std::min(bounds.right, call.right);
        bounds.bottom = std::min(bounds.bottom, call.bottom);
    }
    target_.emplace(*dc.surface, bounds, &dc.excluded);
}

void TextCanvas::fill(const RECT& rect, COLORREF colour) {
    if (!target_) return;
    gdi::raster::fill(*target_, onSurface(rect, dc_.origin), gdi::surfacePixel(target_->surface, colour));
}

void TextCanvas::glyph(const Glyph& glyph, int penX, int baseline, COLORREF colour) {
    if (!target_ || glyph.width <= 0 || glyph.rows <= 0) return;
    const uint32_t pixel = gdi::surfacePixel(target_->surface, colour);
    const RECT& bounds = target_->bounds;
    // The glyph's box on the surface, cut to the bounds once.
    int64_t left = int64_t(penX) + glyph.left + dc_.origin.x;
    // Glyph.top counts upwards from the baseline while surface rows count downwards, hence the
    // subtraction.
    int64_t top = int64_t(baseline) - glyph.top + dc_.origin.y;
    // These limits are columns and rows within the glyph: with left 98, width 8 and bounds 100 to
    // 103, x0 is 2 and x1 is 5, so columns 2 to 4 show.
    int x0 = int(std::max<int64_t>(0, bounds.left - left));
    int y0 = int(std::max<int64_t>(0, bounds.top - top));
    int x1 = int(std::min<int64_t>(glyph.width, bounds.right - left));
    int y1 = int(std::min<int64_t>(glyph.rows, bounds.bottom - top));
    if (x0 == 0 && y0 == 0 && x1 == glyph.width && y1 == glyph.rows &&
        (!target_->excluded || target_->excluded->empty())) {
        // The whole box is visible (as nearly every glyph is): each run is
        // drawn as it is, with nothing to cut.
        uint32_t* const origin = target_->surface.row(int(top)) + left;
        const int stride = target_->surface.stride;
        for (const Glyph::Run& run : glyph.runs) {
            uint32_t* const row = origin + ptrdiff_t(run.row) * stride;
            std::fill(row + run.from, row + run.to, pixel);
        }
        return;
    }
    for (const Glyph::Run& run : glyph.runs) {
        if (run.row < y0 || run.row >= y1) continue;
        int from = std::max<int>(run.from, x0), to = std::min<int>(run.to, x1);
        // Also drops every run of a glyph lying wholly beside the bounds, where x1 <= x0.
        if (from >= to) continue;
        const int sy = int(top + run.row);
        uint32_t* row = target_->surface.row(sy);
        target_->spans(sy, int(left + from), int(left + to),
                       [&](int sx0, int sx1) { std::fill(row + sx0, row + sx1, pixel); });
    }
}

} // namespace wce::text
