// Where a text call draws: the DC's surface, through the DC's clipping and
// an optional rectangle of the call. Coordinates are logical.
#pragma once
#include <cstdint>
#include <optional>

#include "gdi/dc.h"
#include "gdi/raster/target.h"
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
    gdi::DcObject& dc_;
    // The DC's clipping and windows above, further cut to the call's
    // rectangle; none while the DC has no surface.
    std::optional<gdi::raster::Target> target_;
};

} // namespace wce::text
