// Reading an icon or cursor image as it is stored in a resource: a
// BITMAPINFOHEADER of twice the icon's height, the colour table, the XOR
// (colour) rows and then the 1-bpp AND mask, rows bottom-up and DWORD-aligned.
#include <cstring>

#include "icon.h"
#include "raster/dib_codec.h"

namespace wce::gdi {

namespace {

// Picks for each target pixel the source pixel under its centre, with no blending, so a mask stays
// pure black and white. Reducing 4 columns to 2 takes columns 1 and 3. As 2x + 1 stays below twice
// the width, the index cannot reach `from.width`.
Surface scaled(const Surface& from, int width, int height) {
    Surface out;
    out.allocate(width, height);
    out.bitsPerPixel = from.bitsPerPixel;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.at(x, y) = from.at(int((int64_t(x) * 2 + 1) * from.width / (int64_t(width) * 2)),
                                   int((int64_t(y) * 2 + 1) * from.height / (int64_t(height) * 2)));
    return out;
}

} // namespace

HICON createIconFromImage(const BYTE* bits, DWORD size, bool isIcon, int width, int height) {
    // Failures return null without setting the last error; CreateIconFromResourceEx turns that
    // into ERROR_INVALID_DATA.
    if (!bits || width < 0 || height < 0) return nullptr;
    size_t offset = 0;
    DWORD hotspotX = 0, hotspotY = 0;
    // A cursor image starts with two WORDs for its hotspot, which push the header back by 4 bytes.
    // The memcpy avoids relying on the alignment of the resource data.
    if (!isIcon) {
        if (size < 4) return nullptr;
        WORD spot[2];
        std::memcpy(spot, bits, sizeof spot);
        hotspotX = spot[0];
        hotspotY = spot[1];
        offset = 4;
    }
    BITMAPINFOHEADER header;
    if (size < offset + sizeof header) return nullptr;
    std::memcpy(&header, bits + offset, sizeof header);
    // The stored height counts the colour and the mask rows together, so it must be positive and
    // even. The limits allow up to 1024x1024 per image and keep the offsets below small.
    if (header.biSize < sizeof header || header.biWidth <= 0 || header.biHeight <= 0 || header.biHeight % 2 ||
        header.biPlanes != 1 || header.biCompression != BI_RGB ||
        !raster::dibDepthSupported(header.biBitCount) || header.biWidth > 1024 || header.biHeight > 2048)
        return nullptr;
    const int w = header.biWidth, h = header.biHeight / 2;
    const int entries = raster::dibPaletteSize(header);
    // The colour table is found through biSize, so a header longer than BITMAPINFOHEADER is
    // stepped over.
    size_t paletteAt = offset + header.biSize;
    size_t imageAt = paletteAt + size_t(entries) * sizeof(RGBQUAD);
    size_t imageRow = raster::dibRowBytes(w, header.biBitCount);
    size_t maskAt = imageAt + imageRow * size_t(h);
    size_t maskRow = raster::dibRowBytes(w, 1);
    // The mask comes last, so this one test covers the later reads of palette, image and mask. A
    // 32x32 icon at 4 bpp with 16 palette entries needs 40 + 64 + 512 + 128 = 744 bytes.
    if (size_t(size) < maskAt + maskRow * size_t(h)) return nullptr;

    std::vector<RGBQUAD> palette(static_cast<size_t>(entries));
    if (entries) std::memcpy(palette.data(), bits + paletteAt, palette.size() * sizeof(RGBQUAD));
    raster::DibLayout layout;
    layout.width = w;
    layout.height = h;
    layout.bitsPerPixel = header.biBitCount;
    layout.rowBytes = imageRow;
    layout.palette = palette.data();
    layout.paletteSize = entries;
    auto icon = std::make_unique<IconObject>();
    icon->image.allocate(w, h);
    raster::decodeDib(bits + imageAt, layout, icon->image);

    // Mask bit 0 decodes to black, which clears the target when ANDed; bit 1 decodes to white,
    // which keeps it.
    static const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    raster::DibLayout maskLayout;
    maskLayout.width = w;
    maskLayout.height = h;
    maskLayout.bitsPerPixel = 1;
    maskLayout.rowBytes = maskRow;
    maskLayout.palette = kMono;
    maskLayout.paletteSize = 2;
    icon->mask.allocate(w, h);
    icon->mask.bitsPerPixel = 1;
    raster::decodeDib(bits + maskAt, maskLayout, icon->mask);

    int cx = width ? width : w, cy = height ? height : h;
    if (cx != w || cy != h) {
        icon->image = scaled(icon->image, cx, cy);
        icon->mask = scaled(icon->mask, cx, cy);
        // `pixels` is a raw pointer, so it is set again to point into the storage the surface now
        // owns.
        icon->image.pixels = icon->image.storage.data();
        icon->mask.pixels = icon->mask.storage.data();
    }
    icon->isIcon = isIcon;
    // An icon's hotspot is the centre of the final size, not of the stored one.
    icon->hotspotX = isIcon ? DWORD(cx / 2) : hotspotX;
    icon->hotspotY = isIcon ? DWORD(cy / 2) : hotspotY;
    return static_cast<HICON>(HandleTable::instance().add(std::move(icon)));
}

} // namespace wce::gdi
