#include "text_canvas.h"

#include <algorithm>

#include "gdi/objects.h"

namespace wce::text {

TextCanvas::TextCanvas(gdi::DcObject& dc, const RECT* clip) : dc_(dc) {
    if (clip) {
        clipped_ = true;
        clip_ = *clip;
    }
}

bool TextCanvas::inside(int x, int y) const {
    return !clipped_ || (x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom);
}

uint32_t TextCanvas::pixelOf(COLORREF colour) const {
    return dc_.surface ? gdi::surfacePixel(*dc_.surface, colour) : 0;
}

void TextCanvas::plot(int x, int y, uint32_t pixel) {
    if (!inside(x, y)) return;
    int sx = x + dc_.origin.x, sy = y + dc_.origin.y;
    if (dc_.visible(sx, sy)) dc_.surface->at(sx, sy) = pixel;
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
    if (!dc_.surface) return;
    uint32_t pixel = pixelOf(colour);
    int x0 = penX + glyph.left, y0 = baseline - glyph.top;
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.ink[size_t(y) * glyph.width + x]) plot(x0 + x, y0 + y, pixel);
}

} // namespace wce::text
