/*
 * Gives bitmaps, pens and brushes their descriptions and GetObjectW answers, makes bitmaps, and
 * keeps the stock objects. A DIB section in a foreign layout lives twice, as the caller's bits and
 * as a 32-bit surface; pull and push carry pixels between the two around each drawing. Stock
 * objects are made on first use and marked permanent, so selection neither counts nor deletes
 * them. The stock font is made apart from the rest, because its maker has to be registered first.
 */
#include "objects.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "raster/dib_codec.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::gdi {

namespace {

// A COLORREF holds red in its low byte, so pure red reads 0x0000FF here, not 0xFF0000.
std::string hexColour(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(colour & 0xFFFFFF));
    return text;
}

// The layout borrows the palette's storage, so it must not outlive the bitmap or a change to its
// palette.
raster::DibLayout sectionLayout(const BitmapObject& bitmap) {
    raster::DibLayout layout;
    layout.width = bitmap.surface.width;
    layout.height = bitmap.surface.height;
    layout.bitsPerPixel = bitmap.sectionBitsPerPixel;
    layout.topDown = bitmap.sectionTopDown;
    layout.rowBytes = bitmap.sectionRowBytes;
    layout.palette = bitmap.palette.data();
    layout.paletteSize = int(bitmap.palette.size());
    return layout;
}

} // namespace

std::string BitmapObject::describe() const {
    std::string text = "bitmap " + std::to_string(surface.width) + "x" + std::to_string(surface.height);
    if (bitsPerPixel() != 32) text += " " + std::to_string(bitsPerPixel()) + "bpp";
    return text;
}

int BitmapObject::getObject(int size, void* buffer) const {
    if (!buffer) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = surface.width;
    info.bmHeight = surface.height;
    info.bmPlanes = 1;
    // Set before the row size, which is worked out from it: 10 pixels at 1 bpp take 4 bytes per
    // row in a section, 2 in another bitmap.
    info.bmBitsPixel = WORD(bitsPerPixel());
    // Sections report their DWORD-aligned rows and their bits; other bitmaps
    // WORD-aligned rows and no bits, as device-dependent bitmaps do.
    info.bmWidthBytes = LONG(raster::dibRowBytes(surface.width, info.bmBitsPixel, section ? 4 : 2));
    info.bmBits = section ? const_cast<BitmapObject*>(this)->bits() : nullptr;
    std::memcpy(buffer, &info, sizeof info);
    return int(sizeof info);
}

// Overwrites the whole surface, so drawing not yet pushed is lost; selectInto therefore commits
// the DC's old bitmap before it pulls the new one.
void BitmapObject::pull() {
    if (!convertedSection()) return;
    raster::decodeDib(sectionBits.data(), sectionLayout(*this), surface);
}

// Palette layouts store the nearest entry, so a later pull may bring back a different colour from
// the one drawn.
void BitmapObject::push() {
    if (!convertedSection()) return;
    raster::encodeDib(surface, sectionLayout(*this), sectionBits.data());
}

std::string PenObject::describe() const {
    const char* name = style == PS_DASH ? "dash" : style == PS_NULL ? "null" : "solid";
    return std::string("pen ") + name + (width > 1 ? " width " + std::to_string(width) : "") + " " +
           hexColour(colour);
}

int PenObject::getObject(int size, void* buffer) const {
    if (!buffer) return int(sizeof(LOGPEN));
    if (size < int(sizeof(LOGPEN))) return 0;
    LOGPEN pen{UINT(style), POINT{width, 0}, colour};
    std::memcpy(buffer, &pen, sizeof pen);
    return int(sizeof pen);
}

std::string BrushObject::describe() const {
    return style == BS_NULL ? "brush null" : "brush solid " + hexColour(colour);
}

int BrushObject::getObject(int size, void* buffer) const {
    if (!buffer) return int(sizeof(LOGBRUSH));
    if (size < int(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH brush{style, colour, 0};
    std::memcpy(buffer, &brush, sizeof brush);
    return int(sizeof brush);
}

// Does not check the size; that is for bitmapSizeAcceptable beforehand. Every depth but 1 becomes
// 32, so a request for 16 gives a 32-bpp surface.
std::unique_ptr<BitmapObject> makeBitmap(int width, int height, int bitsPerPixel) {
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface.allocate(width, height, 0);
    bitmap->surface.bitsPerPixel = bitsPerPixel == 1 ? 1 : 32;
    return bitmap;
}

bool bitmapSizeAcceptable(int width, int height) {
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass. 8192 x 8192
    // is exactly the limit and is accepted.
    constexpr int64_t maxPixels = int64_t(1) << 26;
    return width > 0 && height > 0 && int64_t(width) * height <= maxPixels;
}

HBITMAP createBitmapFromPixels(int width, int height, const uint32_t* pixels) {
    if (!bitmapSizeAcceptable(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    Surface& surface = bitmap->surface;
    surface.width = surface.stride = width;
    surface.height = height;
    surface.storage.assign(pixels, pixels + size_t(width) * size_t(height));
    // Taken only after assign, which allocates the storage this points into.
    surface.pixels = surface.storage.data();
    auto handle = static_cast<HBITMAP>(HandleTable::instance().add(std::move(bitmap)));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

uint32_t surfacePixel(const Surface& surface, COLORREF colour) {
    uint32_t pixel = pixelFromColorref(colour & 0xFFFFFF);
    if (surface.bitsPerPixel != 1) return pixel;
    // The threshold is about half of 3 x 255: grey 0x808080 sums to 384 and turns white, 0x7F7F7F
    // sums to 381 and turns black.
    int sum = int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
    return sum >= 384 ? 0xFFFFFF : 0;
}

namespace {

struct StockObjects {
    // Indexed by the stock constants themselves; indexes that stock() does not fill stay null.
    HGDIOBJ objects[DEFAULT_PALETTE + 1] = {};
    HBITMAP bitmap = nullptr;
    Surface* bitmapSurface = nullptr;
};

template <class T> HGDIOBJ addPermanent(std::unique_ptr<T> object) {
    // Marked before the table takes ownership, as the pointer is given up in the next step.
    object->permanent = true;
    return HandleTable::instance().add(std::move(object));
}

HGDIOBJ stockBrush(UINT style, COLORREF colour) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->colour = colour;
    return addPermanent(std::move(brush));
}

HGDIOBJ stockPen(int style, COLORREF colour) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->colour = colour;
    return addPermanent(std::move(pen));
}

const StockObjects& stock() {
    static const StockObjects objects = [] {
        StockObjects s;
        s.objects[WHITE_BRUSH] = stockBrush(BS_SOLID, 0xFFFFFF);
        s.objects[LTGRAY_BRUSH] = stockBrush(BS_SOLID, 0xC0C0C0);
        s.objects[GRAY_BRUSH] = stockBrush(BS_SOLID, 0x808080);
        s.objects[DKGRAY_BRUSH] = stockBrush(BS_SOLID, 0x404040);
        s.objects[BLACK_BRUSH] = stockBrush(BS_SOLID, 0x000000);
        s.objects[NULL_BRUSH] = stockBrush(BS_NULL, 0);
        s.objects[WHITE_PEN] = stockPen(PS_SOLID, 0xFFFFFF);
        s.objects[BLACK_PEN] = stockPen(PS_SOLID, 0x000000);
        s.objects[NULL_PEN] = stockPen(PS_NULL, 0);
        auto bitmap = makeBitmap(1, 1, 1);
        bitmap->surface.at(0, 0) = 0xFFFFFF;
        // Taken before the move. The bitmap itself stays where it is on the heap, and being
        // permanent it is never deleted, so the pointer stays good.
        s.bitmapSurface = &bitmap->surface;
        s.bitmap = static_cast<HBITMAP>(addPermanent(std::move(bitmap)));
        return s;
    }();
    return objects;
}

std::mutex fontMutex;
StockFontMaker fontMaker = nullptr;
// Made once, under the mutex; every fresh DC reads it.
std::atomic<HGDIOBJ> stockFont{nullptr};

} // namespace

// Has no effect on a stock font that has already been made.
void setStockFontMaker(StockFontMaker maker) {
    std::lock_guard lock(fontMutex);
    fontMaker = maker;
}

HGDIOBJ stockObject(int index) {
    if (index == SYSTEM_FONT) {
        if (HGDIOBJ made = stockFont.load(std::memory_order_acquire)) return made;
        std::lock_guard lock(fontMutex);
        // Checked again under the mutex, since another thread may have made the font after the
        // first load. The maker runs with the mutex held, so it must not ask for the stock font or
        // set a maker, or it would deadlock. If it returns null, the next call tries again.
        if (!stockFont.load(std::memory_order_relaxed) && fontMaker) {
            std::unique_ptr<GdiObject> font = fontMaker();
            if (font) stockFont.store(addPermanent(std::move(font)), std::memory_order_release);
        }
        return stockFont.load(std::memory_order_relaxed);
    }
    if (index < 0 || index > DEFAULT_PALETTE) return nullptr;
    return stock().objects[index];
}

HBITMAP stockBitmap() { return stock().bitmap; }

Surface* stockBitmapSurface() { return stock().bitmapSurface; }

} // namespace wce::gdi
