// A 32-bit pixel surface: the screen, or the pixels of a bitmap. Pixels are
// 0x00RRGGBB words (the byte order of a 32-bit top-down DIB), row by row.
#pragma once
#include <cstdint>
#include <vector>

#include "windef.h"

namespace wce::gdi {

struct Surface {
    int width = 0;
    int height = 0;
    int stride = 0;             // pixels per row
    uint32_t* pixels = nullptr; // storage.data(), or a DIB section's memory
    std::vector<uint32_t> storage;
    int bitsPerPixel = 32; // 1 for monochrome bitmaps: pixels are then 0 or 0xFFFFFF

    void allocate(int w, int h, uint32_t fill = 0) {
        width = w;
        height = h;
        stride = w;
        storage.assign(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0), fill);
        pixels = storage.data();
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t& at(int x, int y) { return pixels[size_t(y) * stride + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * stride + x]; }
    uint32_t* row(int y) { return pixels + size_t(y) * stride; }
    const uint32_t* row(int y) const { return pixels + size_t(y) * stride; }
};

inline uint32_t pixelFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF colorrefFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// The device's screen. Window DCs draw straight into it.
Surface& screen();
void resizeScreen(int width, int height);
int screenDpi();
void setScreenDpi(int dpi);

} // namespace wce::gdi
