// Pens, brushes, stock objects, and deleting and describing any GDI object.
#include "fault/fault.h"
#include "objects.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce;
using namespace wce::gdi;

extern "C" {

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // A negative width becomes 0, which styleOf treats as a cosmetic pen that may be dashed. The
    // colour below keeps its low 24 bits.
    pen->width = width < 0 ? 0 : width;
    pen->colour = colour & 0xFFFFFF;
    return static_cast<HPEN>(HandleTable::instance().add(std::move(pen)));
}

// Applies the same style, width and colour rules as CreatePen but in its own code, so a change to
// one must be made in the other. Of lopnWidth only x counts.
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int style = int(pen->lopnStyle);
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<PenObject>();
    object->style = style;
    object->width = pen->lopnWidth.x < 0 ? 0 : pen->lopnWidth.x;
    object->colour = pen->lopnColor & 0xFFFFFF;
    return static_cast<HPEN>(HandleTable::instance().add(std::move(object)));
}

// Sets just the colour; the style stays at BrushObject's default, BS_SOLID.
HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto brush = std::make_unique<BrushObject>();
    brush->colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(HandleTable::instance().add(std::move(brush)));
}

// Stock objects stay; an object still selected somewhere is only marked and
// goes when its last selection ends.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HandleKind kind;
    GdiObject* o = gdiObjectFromHandle(object, &kind);
    // An object marked for deletion counts as gone already, so a second DeleteObject on it fails.
    if (!o || o->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reports success although nothing is removed. This must come before the selection test, or a
    // stock object in use would be marked for deletion.
    if (o->permanent) return TRUE;
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    // `kind` was filled in by the lookup above, so one function can remove pens, brushes, bitmaps
    // and other GDI objects.
    HandleTable::instance().remove(object, kind);
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int index) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGDIOBJ object = stockObject(index);
    // An index can be in range and still have no object, such as a slot that stock() leaves empty
    // or the system font before a maker is registered.
    if (!object) SetLastError(ERROR_INVALID_PARAMETER);
    return object;
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    GdiObject* o = gdiObjectFromHandle(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Each object type fills in its own structure. For bitmaps, pens and brushes a null buffer
    // returns the size needed, and 0 means the buffer was too small, hence the error below.
    int written = o->getObject(size, buffer);
    if (!written) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return written;
}

} // extern "C"
