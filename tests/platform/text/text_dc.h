// A memory DC over a white 32-bpp top-down DIB section, as the reference
// recordings were made, with one font of the test's choice selected.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "wingdi.h"
#include "winuser.h"

// Owns the DC, the bitmap and the current font. Copying is disabled because two copies would
// release the same handles. The constructor does not report failure, so call ready() before
// reading pixels.
class TextDc {
public:
    explicit TextDc(int width = 240, int height = 32) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, and 32-bit rows have no padding, so
        // pixel (x,y) is word y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The pixel memory belongs to the bitmap, so pixels_ is valid only until the bitmap is
        // deleted.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t*>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        clear();
    }
    ~TextDc() {
        // GDI objects must not be deleted while selected, so the DC's original font and bitmap go
        // back in first.
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(font_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    TextDc(const TextDc&) = delete;
    TextDc& operator=(const TextDc&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ready() const { return dc_ && bitmap_ && pixels_; }
    // 0x00RRGGBB
    uint32_t at(int x, int y) const { return pixels_[size_t(y) * width_ + x] & 0xFFFFFF; }
    uint32_t pixel(int x, int y) const { return at(x, y); }

    void clear() {
        RECT all{0, 0, width_, height_};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // Makes the font and selects it, releasing the font selected before.
    HFONT useFont(const LOGFONTW& font) {
        HFONT made = CreateFontIndirectW(&font);
        HGDIOBJ previous = SelectObject(dc_, made);
        // Only the first call sees the DC's original font; later calls would store one of ours,
        // which is deleted on the next line.
        if (!oldFont_) oldFont_ = previous;
        if (font_) DeleteObject(font_);
        font_ = made;
        return made;
    }
    HFONT useTahoma(LONG height, LONG weight = 0) { return useFont(tahoma(height, weight)); }

    static LOGFONTW tahoma(LONG height, LONG weight = 0) { return face(u"Tahoma", height, weight); }
    static LOGFONTW face(const char16_t* name, LONG height, LONG weight = 0) {
        LOGFONTW font{};
        font.lfHeight = height;
        font.lfWeight = weight;
        // Copies at most LF_FACESIZE - 1 characters, so the zeroed last element always ends the
        // name.
        for (size_t i = 0; name[i] && i + 1 < LF_FACESIZE; ++i)
            font.lfFaceName[i] = name[i];
        return font;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    HFONT font_ = nullptr;
    uint32_t* pixels_ = nullptr;
};
