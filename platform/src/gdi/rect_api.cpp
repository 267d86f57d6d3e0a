// Rectangles filled and framed with a brush, and the focus rectangle.
#include "drawing.h"
#include "fault/fault.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::gdi {

const BrushObject* brushFromHandle(HBRUSH brush) {
    // Window classes may name a system colour as its index + 1.
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // Values 1 to 31 stand for colour indexes 0 to 30, so 6 asks for index 5. They are swapped for
    // a real brush handle before the table lookup; other values pass through as they are.
    if (value >= 1 && value <= 31) brush = sysColorBrush(int(value - 1));
    return HandleTable::instance().get<BrushObject>(brush);
}

} // namespace wce::gdi

using namespace wce;
using namespace wce::gdi;

extern "C" {

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return 0;
    const BrushObject* fill = brushFromHandle(brush);
    if (!rect || !fill) {
        // A null rectangle is reported first, even when the brush is bad as well.
        SetLastError(rect ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A null brush paints nothing but counts as success, so no drawing is started.
    if (fill->style == BS_NULL) return 1;
    Drawing drawing(object);
    // The raster layer works in surface coordinates, so the caller's rectangle is converted here.
    raster::fill(targetOf(*object), toSurface(*object, rect->left, rect->top, rect->right, rect->bottom),
                 surfacePixel(*object->surface, fill->colour));
    return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return 0;
    const BrushObject* frame = brushFromHandle(brush);
    if (!rect || !frame) {
        SetLastError(rect ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // This test comes before the null-brush one, so an empty or inverted rectangle returns 0 with
    // any valid brush. The last error is not set here.
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 0;
    if (frame->style == BS_NULL) return 1;
    Drawing drawing(object);
    raster::Target target = targetOf(*object);
    uint32_t pixel = surfacePixel(*object->surface, frame->colour);
    RECT r = toSurface(*object, rect->left, rect->top, rect->right, rect->bottom);
    // Four strips, each one pixel thick, lie just inside the rectangle. The corners are painted
    // twice, which does no harm because a fill writes the same pixel again; an XOR frame could not
    // be built this way.
    raster::fill(target, RECT{r.left, r.top, r.right, r.top + 1}, pixel);
    raster::fill(target, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
    raster::fill(target, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
    raster::fill(target, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
    return 1;
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = drawableDc(dc);
    if (!object) return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Drawing drawing(object);
    // If the converted rectangle is empty, dottedFrame draws nothing and the call still returns
    // TRUE.
    raster::dottedFrame(targetOf(*object),
                        toSurface(*object, rect->left, rect->top, rect->right, rect->bottom));
    return TRUE;
}

} // extern "C"
