// Where a text call draws: the DC's surface, through the DC's clipping and
// an optional rectangle of the call. Coordinates are logical.
#pragma once
#include <cstdint>

#include "gdi/dc.h"
#include "sized_font.h"

namespace wce::text {

class TextCanvas {
public:
    // clip, when given, is a logical rectangle that drawing stays inside.
    TextCanvas(gdi::DcObject& dc, const RECT* clip);

    void fill(const RECT& rect, COLORREF colour);
    // The glyph's ink with the pen at (penX, baseline).
    void glyph(const Glyph& glyph, int penX, int baseline, COLORREF colour);

private:
    void plot(int x, int y, uint32_t pixel);
    bool coveredAt(int sx, int sy) const; // under a window above, in surface coordinates
    uint32_t pixelOf(COLORREF colour) const;

    gdi::DcObject& dc_;
    bool clipped_ = false;
    RECT clip_{};
    // Surface rectangle that drawing may touch: the DC's clipping, the
    // surface and the call's rectangle together; the DC's excluded
    // rectangles are tested pixel by pixel.
    RECT bounds_{};
};

} // namespace wce::text
