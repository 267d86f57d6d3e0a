// Icons: creating them from resource images or bitmaps, describing them,
// drawing them through their mask, destroying them.
#include "drawing.h"
#include "fault/fault.h"
#include "icon.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce;
using namespace wce::gdi;

namespace {

// Copies `height` rows starting at row `top` into a new surface, which is how a double-height mask
// gets split in two. The caller keeps `top + height` within `from`, since no range is checked
// here. With `monochrome` each pixel becomes plain black or white.
Surface copyOf(const Surface& from, int top, int height, bool monochrome) {
    Surface out;
    out.allocate(from.width, height);
    // Set before the loop because surfacePixel reads the depth from `out` to decide whether to
    // reduce a colour to black or white.
    out.bitsPerPixel = monochrome ? 1 : 32;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < from.width; ++x) {
            uint32_t p = from.at(x, y + top);
            out.at(x, y) = monochrome ? surfacePixel(out, colorrefFromPixel(p)) : p;
        }
    return out;
}

// Gives the caller a separate bitmap, so drawing on it or deleting it leaves the icon unchanged.
// The pixels go over as one block with the source's stride, which needs both surfaces to have the
// same row length.
HBITMAP bitmapOf(const Surface& surface) {
    auto bitmap = makeBitmap(surface.width, surface.height, surface.bitsPerPixel);
    std::copy(surface.pixels, surface.pixels + size_t(surface.stride) * size_t(surface.height),
              bitmap->surface.pixels);
    return static_cast<HBITMAP>(HandleTable::instance().add(std::move(bitmap)));
}

} // namespace

extern "C" {

HICON WINAPI CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy,
                                      UINT flags) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    (void)version;
    // A size of 0 without LR_DEFAULTSIZE is passed on as it is, and createIconFromImage then keeps
    // the size stored in the image. Width and height are settled separately.
    if (cx == 0 && (flags & LR_DEFAULTSIZE)) cx = GetSystemMetrics(icon ? SM_CXICON : SM_CXICON);
    if (cy == 0 && (flags & LR_DEFAULTSIZE)) cy = GetSystemMetrics(icon ? SM_CYICON : SM_CYICON);
    HICON handle = createIconFromImage(bits, size, icon != FALSE, cx, cy);
    if (!handle) SetLastError(ERROR_INVALID_DATA);
    return handle;
}

// The bitmaps stay the caller's; the icon keeps copies. Without a colour
// bitmap the mask is twice the height: the AND mask above the XOR image.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* mask = HandleTable::instance().get<BitmapObject>(info->hbmMask);
    auto* colour = HandleTable::instance().get<BitmapObject>(info->hbmColor);
    // The mask is required and the colour bitmap is optional. A colour handle that is given but
    // does not resolve is refused, not taken for a monochrome icon.
    if (!mask || (info->hbmColor && !colour)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A converted DIB section keeps the caller's pixels outside its surface, so they are decoded
    // into the surface before it is copied.
    mask->pull();
    if (colour) colour->pull();
    auto object = std::make_unique<IconObject>();
    if (colour) {
        object->image = copyOf(colour->surface, 0, colour->surface.height, false);
        // A mask taller than the colour bitmap is cut to its height: 64 mask rows with 32 colour
        // rows leave 32. A shorter mask stays short and fails the size check below.
        int rows = std::min(mask->surface.height, colour->surface.height);
        object->mask = copyOf(mask->surface, 0, rows, true);
    } else {
        // A 32x64 mask gives rows 0 to 31 as the AND mask and rows 32 to 63 as the image. With an
        // odd height the last row is dropped.
        int half = mask->surface.height / 2;
        object->mask = copyOf(mask->surface, 0, half, true);
        object->image = copyOf(mask->surface, half, half, false);
    }
    // Mask and image must end up the same size. Widths are not trimmed above, so differing widths
    // fail here, as does a one-row mask without a colour bitmap, whose half is 0. The unfinished
    // object is freed by its unique_ptr.
    if (object->image.width == 0 || object->image.height == 0 || object->mask.width != object->image.width ||
        object->mask.height != object->image.height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    object->isIcon = info->fIcon != FALSE;
    // An icon's hotspot is its centre, whatever the caller passed: 16 for a width of 32. Cursors
    // keep the caller's values.
    object->hotspotX = object->isIcon ? DWORD(object->image.width / 2) : info->xHotspot;
    object->hotspotY = object->isIcon ? DWORD(object->image.height / 2) : info->yHotspot;
    return static_cast<HICON>(HandleTable::instance().add(std::move(object)));
}

// Both bitmaps are new ones the caller releases with DeleteObject.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* object = HandleTable::instance().get<IconObject>(icon);
    if (!object || !info) {
        // When both arguments are bad, the handle's error is the one reported.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = object->isIcon ? TRUE : FALSE;
    info->xHotspot = object->hotspotX;
    info->yHotspot = object->hotspotY;
    // An icon made from one double-height mask also comes back as two bitmaps of equal size,
    // because its halves were separated at creation.
    info->hbmColor = bitmapOf(object->image);
    info->hbmMask = bitmapOf(object->mask);
    return TRUE;
}

BOOL WINAPI DestroyIcon(HICON icon) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!HandleTable::instance().remove(icon, HandleKind::Icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                       HBRUSH flickerFreeBrush, UINT flags) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    (void)step;
    DcObject* target = dcFromHandle(dc);
    auto* object = HandleTable::instance().get<IconObject>(icon);
    if (!target || !target->surface || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so either bit alone passes this test and only
    // flags with neither are refused.
    if (!(flags & DI_NORMAL) || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Zero means the image's own extent, separately for each direction: a 32x32 icon with width 0
    // and height 64 is drawn 32x64.
    if (width == 0) width = object->image.width;
    if (height == 0) height = object->image.height;
    Drawing drawing(target);
    RECT area = toSurface(*target, x, y, x + width, y + height);
    raster::Target raster = targetOf(*target);
    // The flicker-free brush is the background the icon is composed over.
    if (const BrushObject* brush = flickerFreeBrush ? brushFromHandle(flickerFreeBrush) : nullptr)
        if (brush->style != BS_NULL)
            raster::fill(raster, area, surfacePixel(*target->surface, brush->colour));
    if (target->surface->bitsPerPixel == 1) {
        // maskedImage combines raw pixel values without converting them, so for a monochrome
        // target the image is first reduced to black and white in a temporary copy. The icon
        // itself keeps its colours.
        Surface image = copyOf(object->image, 0, object->image.height, true);
        raster::maskedImage(raster, area, image, object->mask, flags & DI_MASK, flags & DI_IMAGE);
    } else {
        raster::maskedImage(raster, area, object->image, object->mask, flags & DI_MASK, flags & DI_IMAGE);
    }
    return TRUE;
}

// Drawn at the icon's own size.
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcObject* target = dcFromHandle(dc);
    auto* object = HandleTable::instance().get<IconObject>(icon);
    if (!target || !target->surface || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Drawing drawing(target);
    RECT area = toSurface(*target, x, y, x + object->image.width, y + object->image.height);
    // Passing true twice selects the same steps as DI_NORMAL in DrawIconEx: AND with the mask,
    // then XOR with the image.
    raster::maskedImage(targetOf(*target), area, object->image, object->mask, true, true);
    return TRUE;
}

} // extern "C"
