// Creating, releasing and saving device contexts, and selecting into them.
#include "dc.h"
#include "fault/fault.h"
#include "objects.h"
#include "selection.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::gdi {

namespace {
// Memory DCs are limited only by their bitmap.
constexpr RECT kUnclipped{0, 0, 0x3FFFFFFF, 0x3FFFFFFF};
} // namespace

HDC createWindowDc(HWND window, POINT origin, const RECT& clipOnScreen, const std::vector<RECT>& excluded) {
    auto dc = std::make_unique<DcObject>();
    dc->window = window;
    // All window DCs draw on the one screen surface and only point to it; what keeps them apart is
    // the origin, clip and excluded list.
    dc->surface = &screen();
    dc->origin = origin;
    dc->clip = clipOnScreen;
    dc->excluded = excluded;
    // The raw pointer is taken before ownership moves to the handle table, because the default
    // objects are selected only after that.
    DcObject* raw = dc.get();
    HDC handle = static_cast<HDC>(HandleTable::instance().add(std::move(dc)));
    selectDefaults(*raw);
    return handle;
}

bool releaseWindowDc(HDC dc) {
    DcObject* object = dcFromHandle(dc);
    // Memory DCs are refused here and window DCs in DeleteDC, so each kind has just one way out.
    if (!object || object->memory) return false;
    // Has to come before the removal: DcObject has no destructor that ends its selections, and an
    // object marked for deletion goes only when its last one ends.
    endAllSelections(*object);
    HandleTable::instance().remove(dc, HandleKind::Dc);
    return true;
}

} // namespace wce::gdi

using namespace wce;
using namespace wce::gdi;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A null DC is accepted. A given one is only checked for validity; nothing is copied from it.
    if (dc && !dcFromHandle(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto object = std::make_unique<DcObject>();
    object->memory = true;
    // The surface's own bounds still apply, because visible() tests them as well as the clip.
    object->clip = kUnclipped;
    DcObject* raw = object.get();
    HDC handle = static_cast<HDC>(HandleTable::instance().add(std::move(object)));
    selectDefaults(*raw);
    return handle;
}

BOOL WINAPI DeleteDC(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = dcFromHandle(dc);
    // Window DCs go back through ReleaseDC or EndPaint.
    if (!object || !object->memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    endAllSelections(*object);
    HandleTable::instance().remove(dc, HandleKind::Dc);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcObject* target = dcFromHandle(dc);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The result is passed through unchanged, so the rules for which objects may be selected live
    // in selectInto.
    return selectInto(*target, object);
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcObject* object = dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (type) {
    case OBJ_PEN:
        return object->pen;
    case OBJ_BRUSH:
        return object->brush;
    case OBJ_FONT:
        return object->font;
    case OBJ_BITMAP:
        return object->bitmap;
    // An unknown type sets an error, whereas a null from the cases above is just the current field
    // and sets none.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

int WINAPI SaveDC(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DcObject* object = dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Only the DcState part is copied, so origin, clip and dash phase are not saved. The copy
    // holds plain handles and adds no selection, which means a saved object can be deleted before
    // the restore.
    object->saved.push_back(static_cast<const DcState&>(*object));
    // The new depth doubles as the level to give RestoreDC: the first save returns 1.
    return int(object->saved.size());
}

BOOL WINAPI RestoreDC(HDC dc, int saved) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* object = dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int depth = int(object->saved.size());
    // Negative values count back from the latest save. With three saved states, -1 gives level 3
    // and -3 gives level 1, while -4 gives 0 and is refused.
    int level = saved < 0 ? depth + saved + 1 : saved;
    if (saved == 0 || level < 1 || level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copied out first, since the resize below destroys this entry.
    DcState state = object->saved[size_t(level - 1)];
    // Drops the restored level and every later one. Restoring level 2 of 3 leaves one state, and
    // the next SaveDC returns 2 again.
    object->saved.resize(size_t(level - 1));
    // Objects deleted since the save are no longer valid; the current ones stay.
    for (HGDIOBJ handle :
         {HGDIOBJ(state.bitmap), HGDIOBJ(state.font), HGDIOBJ(state.pen), HGDIOBJ(state.brush)})
        if (handle && gdiObjectFromHandle(handle)) selectInto(*object, handle);
    // Plain values need no selection bookkeeping and are assigned directly, unlike the handles,
    // which go through selectInto.
    object->textColour = state.textColour;
    object->bkColour = state.bkColour;
    object->bkMode = state.bkMode;
    object->penPosition = state.penPosition;
    return TRUE;
}

} // extern "C"
