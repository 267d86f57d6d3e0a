// Copies between DCs, pattern fills and single pixels.
#include "drawing.h"
#include "fault/fault.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce;
using namespace wce::gdi;

namespace {

// Gives the DC's brush as a pixel for its own surface. A missing brush or BS_NULL yields 0, so the
// raster operation still runs, with a zero pattern.
uint32_t patternOf(const DcObject& dc) {
    const BrushObject* brush = brushFromHandle(dc.brush);
    if (!brush || brush->style == BS_NULL) return 0;
    return surfacePixel(*dc.surface, brush->colour);
}

// Between monochrome and colour surfaces pixels translate as on Windows:
// monochrome 0 takes the destination's text colour and 1 its background
// colour; a colour pixel becomes 1 where it equals the source's background
// colour and 0 elsewhere. Null when the formats match.
std::unique_ptr<Surface> translated(const DcObject& src, const DcObject& dest) {
    const Surface& from = *src.surface;
    bool monoSource = from.bitsPerPixel == 1, monoDest = dest.surface->bitsPerPixel == 1;
    if (monoSource == monoDest) return nullptr;
    auto out = std::make_unique<Surface>();
    // The whole source surface is converted, not just the part being copied, so source coordinates
    // stay valid on the result.
    out->allocate(from.width, from.height);
    out->bitsPerPixel = dest.surface->bitsPerPixel;
    uint32_t text = pixelFromColorref(dest.textColour), back = pixelFromColorref(dest.bkColour);
    // The colour matched here belongs to the source DC, while the two colours above come from the
    // destination.
    uint32_t key = pixelFromColorref(src.bkColour);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            uint32_t p = from.at(x, y);
            // Monochrome 1 is stored as 0xFFFFFF. With a white source background, a white pixel
            // becomes 0xFFFFFF and a red one 0; the match is exact, so a near-white pixel also
            // becomes 0.
            out->at(x, y) = monoSource ? (p ? back : text) : (p == key ? 0xFFFFFF : 0);
        }
    return out;
}

BOOL copyPixels(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    DcObject* to = drawableDc(dest);
    if (!to) return FALSE;
    // Refreshes the destination before anything is read or drawn, and commits it on each return
    // below through the destructor.
    Drawing drawing(to);
    raster::Target target = targetOf(*to);
    // An operation that takes no source never looks at `src`, so a null or stale source handle is
    // fine here.
    if (!raster::ropUsesSource(rop)) {
        RECT r = toSurface(*to, x, y, x + width, y + height);
        // A negative extent mirrors the rectangle: x 10 with width -4 gives left 10 and right 6,
        // swapped to 6 and 10. Swapping keeps left <= right and top <= bottom for the fill.
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        raster::patternRop(target, r, patternOf(*to), rop);
        return TRUE;
    }
    DcObject* from = dcFromHandle(src);
    if (!from || !from->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Must come before the conversion, which reads the source's pixels directly.
    prepareSurface(from);
    // Owns the converted copy for the rest of the call, since `source` below may refer to it.
    std::unique_ptr<Surface> converted = translated(*from, *to);
    const Surface& source = converted ? *converted : *from->surface;
    // Each DC's own origin turns its logical position into surface coordinates. Extents are passed
    // on with their signs, unlike in the pattern branch above.
    raster::stretchBlit(target, x + to->origin.x, y + to->origin.y, width, height, source,
                        srcX + from->origin.x, srcY + from->origin.y, srcWidth, srcHeight, rop,
                        patternOf(*to));
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Passing one size for both rectangles makes this a copy without scaling.
    return copyPixels(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                       int srcWidth, int srcHeight, DWORD rop) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return copyPixels(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* to = drawableDc(dc);
    if (!to) return FALSE;
    // There is no source DC here, so an operation that needs one is refused before the destination
    // is prepared.
    if (raster::ropUsesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Drawing drawing(to);
    RECT r = toSurface(*to, x, y, x + width, y + height);
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    raster::patternRop(targetOf(*to), r, patternOf(*to), rop);
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    DcObject* to = drawableDc(dc);
    if (!to) return CLR_INVALID;
    int sx = x + to->origin.x, sy = y + to->origin.y;
    // Checked before the surface is prepared, so a pixel that is clipped or covered by another
    // window causes no pull or commit. No last error is set in that case.
    if (!to->visible(sx, sy)) return CLR_INVALID;
    Drawing drawing(to);
    uint32_t pixel = surfacePixel(*to->surface, colour);
    to->surface->at(sx, sy) = pixel;
    // Returns the colour of the pixel actually stored, which may differ from the one asked for.
    return colorrefFromPixel(pixel);
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    DcObject* from = drawableDc(dc);
    if (!from) return CLR_INVALID;
    int sx = x + from->origin.x, sy = y + from->origin.y;
    if (!from->visible(sx, sy)) return CLR_INVALID;
    // Reading needs the caller's latest DIB bits but changes nothing, so there is no Drawing scope
    // and no commit.
    prepareSurface(from);
    return colorrefFromPixel(from->surface->at(sx, sy));
}

} // extern "C"
