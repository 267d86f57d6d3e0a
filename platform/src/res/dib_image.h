// Packed device-independent bitmaps (BITMAPINFOHEADER, palette, rows) as
// they sit in RT_BITMAP resources and .bmp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows.h"

namespace wce::res {

// The picture as 0x00RRGGBB pixels, top row first.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Uncompressed 1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down;
// false for anything else or data that is too short.
bool decodePackedDib(const uint8_t* data, size_t size, DibPixels* image);

// A 32-bit device bitmap of cx x cy (0 = the picture's own size), scaled by
// nearest pixel, as LoadImageW makes without LR_CREATEDIBSECTION; null when
// GDI refuses it. The caller frees it with DeleteObject.
HBITMAP createBitmapFrom(const DibPixels& image, int cx, int cy);

} // namespace wce::res
