// Bitmaps: device-dependent, compatible and DIB sections, and reading their
// pixels back as a DIB.
#include <cstring>

#include "dc.h"
#include "fault/fault.h"
#include "objects.h"
#include "raster/dib_codec.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce;
using namespace wce::gdi;

namespace {

// Ownership moves into the handle table here, so the caller's pointer is empty afterwards and only
// the handle leads to the bitmap.
HBITMAP add(std::unique_ptr<BitmapObject> bitmap) {
    return static_cast<HBITMAP>(HandleTable::instance().add(std::move(bitmap)));
}

bool headerUsable(const BITMAPINFOHEADER& header) {
    // Larger headers pass too; later code finds the colour table by biSize, not by the size of
    // this struct.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1) return false;
    if (!raster::dibDepthSupported(header.biBitCount)) return false;
    if (header.biCompression == BI_BITFIELDS) return header.biBitCount == 32;
    return header.biCompression == BI_RGB;
}

// BI_BITFIELDS sections are accepted only with the masks of BI_RGB.
bool masksStandard(const BITMAPINFO* info) {
    if (info->bmiHeader.biCompression != BI_BITFIELDS) return true;
    DWORD masks[3];
    // The masks are read biSize bytes into the block and copied out, which needs no particular
    // alignment of the caller's memory.
    std::memcpy(masks, reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize, sizeof masks);
    // The order is red, green, blue. A 32-bit section with red and blue swapped, 0xFF, 0xFF00,
    // 0xFF0000, is refused.
    return masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
}

} // namespace

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // An injected fault looks to the caller like running out of memory and comes before any
    // argument is looked at.
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (width < 0 || height < 0 || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size is not an error but yields the shared stock bitmap. The parameter check has
    // already run, so 0 x 0 at 8 bits per pixel still fails.
    if (width == 0 || height == 0) return stockBitmap();
    if (!bitmapSizeAcceptable(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = makeBitmap(width, height, int(bitsPerPixel));
    if (bits) {
        // Device-dependent rows are top-down and WORD-aligned; monochrome
        // bit 1 is white.
        static const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
        raster::DibLayout layout;
        layout.width = width;
        layout.height = height;
        layout.bitsPerPixel = int(bitsPerPixel);
        layout.topDown = true;
        // The 2 asks for WORD alignment: a 24-bit row 3 pixels wide has 9 bytes of colour and
        // takes 10, where a DIB row would take 12.
        layout.rowBytes = raster::dibRowBytes(width, int(bitsPerPixel), 2);
        layout.palette = kMono;
        layout.paletteSize = 2;
        raster::decodeDib(static_cast<const uint8_t*>(bits), layout, bitmap->surface);
    }
    return add(std::move(bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DcObject* object = dcFromHandle(dc);
    if (!object || width < 0 || height < 0) {
        // A bad DC handle is reported ahead of a bad size when both are wrong.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (width == 0 || height == 0) return stockBitmap();
    if (!bitmapSizeAcceptable(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A memory DC is compatible with the format of its selected bitmap:
    // monochrome for a fresh one, as on Windows.
    int bitsPerPixel = object->memory && object->surface && object->surface->bitsPerPixel == 1 ? 1 : 32;
    return add(makeBitmap(width, height, bitsPerPixel));
}

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset) {
    // Cleared before the first check, so every failing return leaves the caller with a null
    // pointer instead of a stale one.
    if (bits) *bits = nullptr;
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    (void)offset;
    // The DC may be null and is only validated; nothing below takes its format or colours.
    if (dc && !dcFromHandle(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // File-mapping sections are not offered.
    if (!info || usage != DIB_RGB_COLORS || section || !headerUsable(info->bmiHeader) ||
        !masksStandard(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    int width = header.biWidth;
    // A negative biHeight means top-down rows. The sign is kept in sectionTopDown below, while
    // sizes use the magnitude: -20 gives 20 rows.
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (!bitmapSizeAcceptable(width, height)) {
        // A zero or negative dimension is the caller's mistake, while a positive size that is
        // refused counts as lack of memory.
        SetLastError(width > 0 && height > 0 ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The drawing surface is 32 bpp whatever depth the section has; the caller's depth and row
    // layout are recorded beside it.
    auto bitmap = makeBitmap(width, height, 32);
    bitmap->section = true;
    bitmap->sectionBitsPerPixel = header.biBitCount;
    bitmap->sectionTopDown = header.biHeight < 0;
    bitmap->sectionRowBytes = raster::dibRowBytes(width, header.biBitCount);
    // Only a top-down 32 bpp section shares the surface's own layout. Any other gets a separate
    // zeroed buffer in the caller's format, so a 24-bit section of 5 x 4 has 16-byte rows and 64
    // bytes in all.
    if (header.biBitCount != 32 || !bitmap->sectionTopDown) {
        bitmap->sectionBits.assign(bitmap->sectionRowBytes * size_t(height), 0);
        int entries = raster::dibPaletteSize(header);
        const RGBQUAD* colours =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + header.biSize);
        // The colour table is copied, so the bitmap does not depend on the caller's header block
        // after this call.
        bitmap->palette.assign(colours, colours + entries);
        // Brings the surface in line with the new section bits. It has to follow the palette,
        // because zero bits mean palette entry 0, which need not be black.
        bitmap->pull();
    }
    // Fetched before the move below, which leaves `bitmap` empty.
    void* pixels = bitmap->bits();
    HBITMAP handle = add(std::move(bitmap));
    if (bits) *bits = pixels;
    return handle;
}

int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                     UINT usage) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto* object = HandleTable::instance().get<BitmapObject>(bitmap);
    if (!dcFromHandle(dc) || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A program may have written straight through its section pointer, so the surface is refreshed
    // before its size or pixels are used.
    object->pull();
    BITMAPINFOHEADER& header = info->bmiHeader;
    const Surface& surface = object->surface;
    if (!bits) {
        // Describe the bitmap: bottom-up, in its own depth unless one was asked for.
        if (header.biBitCount == 0) {
            header.biWidth = surface.width;
            header.biHeight = surface.height;
            header.biPlanes = 1;
            header.biBitCount = WORD(object->bitsPerPixel() == 1 ? 1 : 32);
            header.biCompression = BI_RGB;
        }
        // For a 5 x 4 bitmap asked for at 24 bits, rows take 16 bytes and the image size is 64.
        // The whole bitmap is counted, whatever `start` and `lines` say.
        header.biSizeImage =
            DWORD(raster::dibRowBytes(surface.width, header.biBitCount ? header.biBitCount : 32) *
                  size_t(surface.height));
        return surface.height;
    }
    // The width must match exactly, but the height may differ and is clamped below. Only
    // uncompressed 1, 24 and 32 bpp output is written.
    if (header.biWidth != surface.width || header.biHeight == 0 || header.biPlanes != 1 ||
        (header.biBitCount != 1 && header.biBitCount != 24 && header.biBitCount != 32) ||
        header.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    // Monochrome output needs a colour table, so black and white are written into the caller's
    // info, matching the palette used for encoding.
    if (header.biBitCount == 1) std::memcpy(info->bmiColors, kMono, sizeof kMono);
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (height > surface.height) height = surface.height;
    // Starting past the last row copies nothing and returns 0 without setting an error. It also
    // keeps the unsigned subtraction below from wrapping.
    if (start >= UINT(height)) return 0;
    // With 60 rows, a start of 50 and 20 lines asked for, 10 are copied and returned.
    int count = int(std::min<UINT>(lines, UINT(height) - start));
    raster::DibLayout layout;
    layout.width = surface.width;
    layout.height = height;
    layout.bitsPerPixel = header.biBitCount;
    layout.topDown = header.biHeight < 0;
    layout.rowBytes = raster::dibRowBytes(surface.width, header.biBitCount);
    layout.palette = kMono;
    layout.paletteSize = 2;
    // A bottom-up read of fewer rows than the bitmap has starts at its bottom.
    Surface view = {};
    view.width = surface.width;
    view.height = height;
    view.stride = surface.stride;
    // Reading 40 rows of a 60-row bitmap bottom-up skips 20 strides, so the view covers surface
    // rows 20 to 59. A top-down read of 40 covers rows 0 to 39.
    view.pixels = layout.topDown ? surface.pixels
                                 : surface.pixels + size_t(surface.height - height) * size_t(surface.stride);
    raster::encodeDib(view, layout, static_cast<uint8_t*>(bits), int(start), count);
    return count;
}

} // extern "C"
