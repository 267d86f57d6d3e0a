/*
 * Unpacks an uncompressed bitmap from memory into plain 32-bit pixels and makes GDI bitmaps from
 * them. decodePackedDib checks header, palette and pixel sizes against the data before it touches
 * a row, so its pixel loop runs without bounds checks on the rows. createBitmapFrom takes the
 * result, resizing it first if another size is asked for.
 */
#include "dib_image.h"

#include <cstring>

#include "gdi/objects.h"

namespace wce::res {

namespace {
// Assembled byte by byte, low byte first, so the data may lie at an odd address.
uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dword(const uint8_t* p) { return word(p) | static_cast<uint32_t>(word(p + 2)) << 16; }
} // namespace

bool decodePackedDib(const uint8_t* data, size_t size, DibPixels* image) {
    if (size < 40) return false;
    uint32_t headerSize = dword(data);
    int32_t width = static_cast<int32_t>(dword(data + 4));
    int32_t height = static_cast<int32_t>(dword(data + 8));
    uint16_t bits = word(data + 14);
    uint32_t compression = dword(data + 16);
    uint32_t used = dword(data + 32);
    if (headerSize < 40 || headerSize > size || compression != BI_RGB) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    bool topDown = height < 0;
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    int64_t rows = topDown ? -static_cast<int64_t>(height) : height;
    if (width <= 0 || rows <= 0 || width > 0x4000 || rows > 0x4000) return false;

    // A count of 0 means a full palette up to 8 bits per pixel, such as 16 entries for 4 bits. At
    // 24 and 32 bits a palette is merely skipped.
    uint32_t colours = bits <= 8 ? (used ? used : 1u << bits) : used;
    if (bits <= 8 && colours > (1u << bits)) return false;
    size_t paletteOffset = headerSize;
    size_t pixelOffset = paletteOffset + static_cast<size_t>(colours) * 4;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, hence 3 units of
    // 32 bits, or 12 bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first, so that the subtraction cannot wrap.
    if (pixelOffset > size || stride * rows > size - pixelOffset) return false;

    auto paletteColour = [&](uint32_t index) -> uint32_t {
        // Pixels may name an entry beyond a short palette; they come out black.
        if (index >= colours) return 0;
        const uint8_t* entry = data + paletteOffset + index * 4;
        return static_cast<uint32_t>(entry[2]) << 16 | entry[1] << 8 | entry[0];
    };
    image->width = width;
    image->height = static_cast<int>(rows);
    image->pixels.assign(static_cast<size_t>(width) * rows, 0);
    for (int64_t y = 0; y < rows; ++y) {
        // Bottom-up data begins with the lowest row: of 3 rows, picture row 0 is stored row 2.
        int64_t stored = topDown ? y : rows - 1 - y;
        const uint8_t* row = data + pixelOffset + stride * stored;
        uint32_t* out = &image->pixels[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel sits in the highest bit, and likewise in the high half of the
                // byte at 4 bits.
                out[x] = paletteColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                out[x] = paletteColour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
                break;
            case 8:
                out[x] = paletteColour(row[x]);
                break;
            case 24:
                out[x] = static_cast<uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3];
                break;
            case 32:
                out[x] = dword(row + x * 4) & 0xFFFFFF;
                break;
            }
        }
    }
    return true;
}

HBITMAP createBitmapFrom(const DibPixels& image, int cx, int cy) {
    // Each side falls back on its own, so giving one alone does not keep the proportions.
    int width = cx > 0 ? cx : image.width;
    int height = cy > 0 ? cy : image.height;
    if (width == image.width && height == image.height)
        return gdi::createBitmapFromPixels(width, height, image.pixels.data());
    // Asked before the buffer is allocated, so an excessive size fails with an error code.
    if (!gdi::bitmapSizeAcceptable(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::vector<uint32_t> scaled(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Multiplied in 64 bits to avoid overflow, and rounded down, so it stays below the
        // picture's height. Going from 2 rows to 4 reads rows 0, 0, 1, 1.
        int sourceY = static_cast<int>(static_cast<int64_t>(y) * image.height / height);
        uint32_t* row = scaled.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            int sourceX = static_cast<int>(static_cast<int64_t>(x) * image.width / width);
            row[x] = image.pixels[static_cast<size_t>(sourceY) * image.width + sourceX];
        }
    }
    return gdi::createBitmapFromPixels(width, height, scaled.data());
}

} // namespace wce::res
