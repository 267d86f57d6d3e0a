/*
 * Converts between packed bitmap rows and the 0x00RRGGBB words of a Surface, with a DibLayout
 * describing the packed side. Decoding widens each pixel, going through the palette at depths up
 * to 8; encoding goes back, searching the palette for the closest entry. Both directions map rows
 * through surfaceRow, so bottom-up order is dealt with in one place.
 */
#include "dib_codec.h"

#include <climits>

namespace wce::gdi::raster {

// Rounds the row up to whole alignment units: 10 pixels at 1 bit take 4 bytes at alignment 4 and 2
// bytes at alignment 2. A negative width counts as zero.
size_t dibRowBytes(int width, int bitsPerPixel, int alignment) {
    size_t bits = size_t(width > 0 ? width : 0) * size_t(bitsPerPixel);
    size_t unit = size_t(alignment) * 8;
    return (bits + unit - 1) / unit * size_t(alignment);
}

bool dibDepthSupported(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
           bitsPerPixel == 32;
}

int dibPaletteSize(const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8) return 0;
    int full = 1 << header.biBitCount;
    // Zero stands for a full table and larger counts are cut to it: at 4 bits, 0 and 20 both give
    // 16, while 5 gives 5.
    if (header.biClrUsed == 0 || header.biClrUsed > DWORD(full)) return full;
    return int(header.biClrUsed);
}

namespace {

uint32_t paletteColour(const DibLayout& layout, unsigned index) {
    // Pixel data may hold indexes beyond a short palette; they decode as black.
    if (!layout.palette || int(index) >= layout.paletteSize) return 0;
    const RGBQUAD& q = layout.palette[index];
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// Compares squared RGB distances. On a tie the lowest index wins, and an empty palette gives 0.
unsigned nearestIndex(const DibLayout& layout, uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    unsigned best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < layout.paletteSize; ++i) {
        const RGBQUAD& q = layout.palette[i];
        long dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = unsigned(i);
            if (distance == 0) break;
        }
    }
    return best;
}

int surfaceRow(const DibLayout& layout, int dibRow) {
    // With height 4, bottom-up row 0 is surface row 3. The mapping is its own inverse, so decoding
    // and encoding share it.
    return layout.topDown ? dibRow : layout.height - 1 - dibRow;
}

} // namespace

void decodeDib(const uint8_t* bits, const DibLayout& layout, Surface& out) {
    const int bpp = layout.bitsPerPixel;
    for (int row = 0; row < layout.height; ++row) {
        const uint8_t* in = bits + size_t(row) * layout.rowBytes;
        uint32_t* dest = out.row(surfaceRow(layout, row));
        for (int x = 0; x < layout.width; ++x) {
            uint32_t pixel;
            switch (bpp) {
            case 32:
                pixel = (uint32_t(in[x * 4 + 2]) << 16) | (uint32_t(in[x * 4 + 1]) << 8) | in[x * 4];
                break;
            case 24:
                pixel = (uint32_t(in[x * 3 + 2]) << 16) | (uint32_t(in[x * 3 + 1]) << 8) | in[x * 3];
                break;
            case 8:
                pixel = paletteColour(layout, in[x]);
                break;
            case 4:
                // The high nibble is the left pixel: byte 0xA3 holds index 10, then index 3.
                pixel = paletteColour(layout, (in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            default:
                // The top bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
                pixel = paletteColour(layout, (in[x / 8] >> (7 - x % 8)) & 1);
                break;
            }
            dest[x] = pixel;
        }
    }
}

void encodeDib(const Surface& in, const DibLayout& layout, uint8_t* bits, int first, int count) {
    const int bpp = layout.bitsPerPixel;
    // Row first lands at the start of bits, and a count running past the last row is cut short.
    for (int row = first; row < first + count && row < layout.height; ++row) {
        uint8_t* out = bits + size_t(row - first) * layout.rowBytes;
        const uint32_t* src = in.row(surfaceRow(layout, row));
        // Pixels smaller than a byte are ORed in below, so the row has to start from zero.
        if (bpp <= 8) std::fill(out, out + layout.rowBytes, 0);
        for (int x = 0; x < layout.width; ++x) {
            uint32_t p = src[x];
            switch (bpp) {
            case 32:
                out[x * 4] = p & 0xFF;
                out[x * 4 + 1] = (p >> 8) & 0xFF;
                out[x * 4 + 2] = (p >> 16) & 0xFF;
                out[x * 4 + 3] = 0;
                break;
            case 24:
                out[x * 3] = p & 0xFF;
                out[x * 3 + 1] = (p >> 8) & 0xFF;
                out[x * 3 + 2] = (p >> 16) & 0xFF;
                break;
            case 8:
                out[x] = uint8_t(nearestIndex(layout, p));
                break;
            case 4:
                out[x / 2] |= uint8_t(nearestIndex(layout, p) << (x % 2 ? 0 : 4));
                break;
            default:
                out[x / 8] |= uint8_t((nearestIndex(layout, p) & 1) << (7 - x % 8));
                break;
            }
        }
    }
}

} // namespace wce::gdi::raster
