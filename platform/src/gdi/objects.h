// Bitmaps, pens and brushes: the GDI objects this area owns.
#pragma once
#include <string>
#include <vector>

#include "gdi_object.h"
#include "surface.h"
#include "wingdi.h"

namespace wce::gdi {

struct BitmapObject : GdiObject {
    static constexpr HandleKind kKind = HandleKind::Bitmap;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override;
    int getObject(int size, void* buffer) const override;

    Surface surface;
    // DIB sections hand their bits to the caller. A top-down 32-bpp section
    // is the surface's own storage; any other layout keeps the caller's bits
    // here and is converted on the way in (pull) and out (push).
    bool section = false;
    int sectionBitsPerPixel = 32;
    bool sectionTopDown = true;
    size_t sectionRowBytes = 0;
    std::vector<uint8_t> sectionBits;
    std::vector<RGBQUAD> palette;

    bool convertedSection() const { return section && !sectionBits.empty(); }
    void pull();
    void push();
    void* bits() { return convertedSection() ? static_cast<void*>(sectionBits.data()) : surface.pixels; }
    int bitsPerPixel() const { return section ? sectionBitsPerPixel : surface.bitsPerPixel; }
};

struct PenObject : GdiObject {
    static constexpr HandleKind kKind = HandleKind::Pen;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override;
    int getObject(int size, void* buffer) const override;

    int style = PS_SOLID;
    int width = 0;
    COLORREF colour = 0;
};

struct BrushObject : GdiObject {
    static constexpr HandleKind kKind = HandleKind::Brush;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override;
    int getObject(int size, void* buffer) const override;

    UINT style = BS_SOLID;
    COLORREF colour = 0;
};

// A 32-bpp or monochrome bitmap, not yet in the handle table.
std::unique_ptr<BitmapObject> makeBitmap(int width, int height, int bitsPerPixel);
// Whether a bitmap of that size may be made (positive, and at most 2^26 pixels).
bool bitmapSizeAcceptable(int width, int height);
// A new 32-bpp device bitmap holding a copy of width x height pixels
// (0x00RRGGBB, top row first), without fault checks, for the resource
// loader. The caller releases it with DeleteObject; null with the last
// error set when the size is refused or no handle is left.
HBITMAP createBitmapFromPixels(int width, int height, const uint32_t* pixels);

// Pixel value a colour takes on a surface: monochrome surfaces take the
// nearer of black and white.
uint32_t surfacePixel(const Surface& surface, COLORREF colour);

// Permanent objects, made on first use.
HGDIOBJ stockObject(int index);
HBITMAP stockBitmap();         // the 1x1 monochrome bitmap of a fresh memory DC
Surface* stockBitmapSurface(); // its pixels
HBRUSH sysColorBrush(int index);

} // namespace wce::gdi
