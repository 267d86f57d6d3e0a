// Lines and rectangles with the selected pen and brush.
#include "drawing.h"
#include "fault/fault.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce;
using namespace wce::gdi;

namespace {

// Returns null both for a missing pen and for a PS_NULL pen, so callers need one test for "draw no
// line".
const PenObject* penOf(const DcObject& dc) {
    const PenObject* pen = HandleTable::instance().get<PenObject>(dc.pen);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

// The cosmetic dash applies to pens of width 0 and 1; wider dashed pens draw
// solid, as Windows CE draws them.
raster::LineStyle styleOf(const DcObject& dc, const PenObject& pen) {
    raster::LineStyle style;
    // Both colours go through surfacePixel, so on a monochrome surface the line and its gaps are
    // each plain black or white.
    style.pixel = surfacePixel(*dc.surface, pen.colour);
    style.width = pen.width;
    style.dashed = pen.style == PS_DASH && pen.width <= 1;
    style.fillGaps = dc.bkMode == OPAQUE;
    style.gapPixel = surfacePixel(*dc.surface, dc.bkColour);
    return style;
}

// Takes points in the DC's coordinates and adds the origin to both ends, so callers must not add
// it themselves. The dash phase passed on is the DC's own, which is why Polyline and Rectangle
// save and restore it.
void drawSegment(DcObject& dc, POINT from, POINT to) {
    const PenObject* pen = penOf(dc);
    if (!pen) return;
    raster::line(targetOf(dc), POINT{from.x + dc.origin.x, from.y + dc.origin.y},
                 POINT{to.x + dc.origin.x, to.y + dc.origin.y}, styleOf(dc, *pen), dc.dashPhase);
}

} // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return FALSE;
    // Read before the position is overwritten, so the caller gets the old one.
    if (previous) *previous = object->penPosition;
    object->penPosition = POINT{x, y};
    // A move starts the dash pattern afresh. LineTo does not reset the phase, so a chain of LineTo
    // calls shares one running pattern.
    object->dashPhase = 0;
    return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return FALSE;
    Drawing drawing(object);
    drawSegment(*object, object->penPosition, POINT{x, y});
    // The position advances even when a null pen made drawSegment draw nothing.
    object->penPosition = POINT{x, y};
    return TRUE;
}

// Joins `count` points with `count - 1` segments and neither reads nor moves the pen position.
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Drawing drawing(object);
    // The polyline starts its dashes at phase 0 and carries them on from segment to segment.
    // Putting the old phase back keeps it from disturbing a LineTo chain in progress.
    int phase = object->dashPhase;
    object->dashPhase = 0;
    for (int i = 1; i < count; ++i)
        drawSegment(*object, points[i - 1], points[i]);
    object->dashPhase = phase;
    return TRUE;
}

// The outline covers left..right-1 and top..bottom-1 with the pen, the inside
// takes the brush; with the null pen the brush fills that whole area.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return FALSE;
    // Corners may come in either order; the inset and the size tests below rely on left <= right
    // and top <= bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Drawing drawing(object);
    const PenObject* pen = penOf(*object);
    const BrushObject* brush = brushFromHandle(object->brush);
    // With a pen the brush stays inside the outline: for 0, 0, 10, 10 it fills 1 to 8 on each axis
    // while the pen runs along 0 and 9. Filling first lets a wider pen lie on top of the brush.
    int inset = pen ? 1 : 0;
    if (brush && brush->style != BS_NULL)
        raster::fill(targetOf(*object), toSurface(*object, left + inset, top + inset, right - 1, bottom - 1),
                     surfacePixel(*object->surface, brush->colour));
    if (pen && right - left >= 1 && bottom - top >= 1) {
        int phase = object->dashPhase;
        object->dashPhase = 0;
        // The first corner is repeated at the end, so five points give the four closed sides, with
        // one dash phase running around them.
        POINT corners[5] = {
            {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        for (int i = 1; i < 5; ++i)
            drawSegment(*object, corners[i - 1], corners[i]);
        // In a 1x1 rectangle the five corners coincide, so the four sides have no length. For 3,
        // 3, 4, 4 this adds a segment from 3, 3 to 4, 4.
        if (right - left == 1 && bottom - top == 1)
            drawSegment(*object, POINT{right - 1, bottom - 1}, POINT{right, bottom});
        object->dashPhase = phase;
    }
    return TRUE;
}

} // extern "C"
