// Conversion between device-independent bitmap rows (1, 4, 8, 24 or 32 bits
// per pixel, bottom-up or top-down, DWORD- or WORD-aligned) and 32-bit surfaces.
#pragma once
#include <cstddef>
#include <cstdint>

#include "../surface.h"
#include "wingdi.h"

namespace wce::gdi::raster {

struct DibLayout {
    int width = 0;
    int height = 0; // rows, always positive
    int bitsPerPixel = 32;
    bool topDown = false;
    size_t rowBytes = 0;
    const RGBQUAD* palette = nullptr; // for 1, 4 and 8 bits per pixel
    int paletteSize = 0;
};

// Bytes per row at the given alignment (4 for DIBs, 2 for CreateBitmap's rows).
size_t dibRowBytes(int width, int bitsPerPixel, int alignment = 4);
bool dibDepthSupported(int bitsPerPixel);
// Colour-table entries a BITMAPINFOHEADER implies (biClrUsed, or all of them).
int dibPaletteSize(const BITMAPINFOHEADER& header);

// Decodes every row into out, which must already be layout.width x layout.height.
void decodeDib(const uint8_t* bits, const DibLayout& layout, Surface& out);
// Encodes rows [first, first + count) of the DIB (in its own row order) from
// the surface; palette formats take the nearest palette entry.
void encodeDib(const Surface& in, const DibLayout& layout, uint8_t* bits, int first, int count);
inline void encodeDib(const Surface& in, const DibLayout& layout, uint8_t* bits) {
    encodeDib(in, layout, bits, 0, layout.height);
}

} // namespace wce::gdi::raster
