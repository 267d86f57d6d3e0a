#include "selection.h"

#include "objects.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::gdi {

namespace {

// A permanent object is never deleted, so its selections are not counted.
void beginSelection(HGDIOBJ object) {
    if (GdiObject* o = gdiObjectFromHandle(object); o && !o->permanent) ++o->selections;
}

// Handle is the slot's own type (HPEN, HBRUSH, ...); object is of that kind.
template <class Handle> HGDIOBJ replace(Handle& slot, HGDIOBJ object) {
    HGDIOBJ previous = slot;
    if (previous == object) return previous;
    beginSelection(object);
    slot = static_cast<Handle>(object);
    // Comes after the slot has changed, as it may remove the old object. The handle returned may
    // then no longer be valid.
    endSelection(previous);
    return previous;
}

} // namespace

void endSelection(HGDIOBJ object) {
    HandleKind kind;
    GdiObject* o = gdiObjectFromHandle(object, &kind);
    if (!o || o->permanent || o->selections <= 0) return;
    if (--o->selections == 0 && o->deletePending) HandleTable::instance().remove(object, kind);
}

HGDIOBJ selectInto(DcObject& dc, HGDIOBJ object) {
    HandleKind kind;
    GdiObject* o = gdiObjectFromHandle(object, &kind);
    if (!o || o->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (kind) {
    case HandleKind::Pen:
        return replace(dc.pen, object);
    case HandleKind::Brush:
        return replace(dc.brush, object);
    case HandleKind::Font:
        return replace(dc.font, object);
    case HandleKind::Bitmap: {
        auto* bitmap = static_cast<BitmapObject*>(o);
        // Only memory DCs draw into bitmaps, and a bitmap belongs to one DC
        // at a time (the shared stock bitmap excepted).
        if (!dc.memory || (bitmap->selections > 0 && !bitmap->permanent && object != dc.bitmap)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        commitSurface(&dc);
        dc.converted = bitmap->convertedSection() ? bitmap : nullptr;
        HGDIOBJ previous = replace(dc.bitmap, object);
        dc.surface = &bitmap->surface;
        bitmap->pull();
        return previous;
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
}

void endAllSelections(DcObject& dc) {
    commitSurface(&dc);
    dc.converted = nullptr;
    endSelection(dc.bitmap);
    endSelection(dc.font);
    endSelection(dc.pen);
    endSelection(dc.brush);
    dc.bitmap = nullptr;
    dc.font = nullptr;
    dc.pen = nullptr;
    dc.brush = nullptr;
    dc.surface = nullptr;
}

void selectDefaults(DcObject& dc) {
    // The DC is fresh, its slots empty, and the stock objects are permanent
    // (nothing to count): they go straight into the slots.
    dc.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    dc.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    dc.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
    if (dc.memory) {
        dc.bitmap = stockBitmap();
        dc.surface = stockBitmapSurface();
    }
}

void prepareSurface(DcObject* dc) {
    if (dc && dc->converted) dc->converted->pull();
}

void commitSurface(DcObject* dc) {
    if (dc && dc->converted) dc->converted->push();
}

} // namespace wce::gdi
