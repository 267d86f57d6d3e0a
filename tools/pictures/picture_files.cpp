/*
 * Turns a canvas into the complete bytes of a BMP or a one-image ICO, built in memory with the low
 * byte of each number first. Both encoders collect the palette first, because that step can fail
 * and its colour-to-index map is what the pixel rows are written from. Headers, palette and rows
 * then follow in file order. The sizes and offsets in the headers are computed beforehand, so they
 * must agree with what the palette and pixel helpers append. The output is cleared after the
 * palette succeeded, so a failure leaves it as it was.
 */
#include "picture_files.h"

#include <map>

namespace wce::tools {

namespace {
// Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(value & 0xFF);
    out->push_back((value >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>* out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Index 0 is black: transparent icon pixels use it, so the XOR image leaves
// the screen unchanged where the AND mask keeps it.
bool buildPalette(const Canvas& canvas, std::vector<Rgb>* palette, std::map<Rgb, uint8_t>* index,
                  std::string* error) {
    palette->assign(1, Rgb{});
    (*index)[Rgb{}] = 0;
    for (const Rgb& colour : canvas.pixels) {
        if (index->count(colour)) continue;
        // Indices must fit a byte. Black holds index 0 even when no pixel uses it, so a picture
        // can have at most 255 other colours; repeated colours were skipped above and do not
        // count.
        if (palette->size() == 256) {
            *error = canvas.file + ": more than 256 colours";
            return false;
        }
        (*index)[colour] = static_cast<uint8_t>(palette->size());
        palette->push_back(colour);
    }
    return true;
}

void putInfoHeader(std::vector<uint8_t>* out, int width, int height, uint32_t imageSize, uint32_t colours) {
    put32(out, 40);
    put32(out, width);
    // A positive height means that the rows are stored from the bottom up, the order putPixels
    // uses.
    put32(out, height);
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
}

// Entries past the collected colours are filled with black, so an icon's table has its 256 entries
// even for a two-colour picture. Each entry is blue, green, red and a zero byte.
void putPalette(std::vector<uint8_t>* out, const std::vector<Rgb>& palette, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        Rgb colour = i < palette.size() ? palette[i] : Rgb{};
        out->push_back(colour.b);
        out->push_back(colour.g);
        out->push_back(colour.r);
        out->push_back(0);
    }
}

// Bottom-up 8-bit rows, each padded to 4 bytes.
void putPixels(std::vector<uint8_t>* out, const Canvas& canvas, const std::map<Rgb, uint8_t>& index) {
    int stride = (canvas.width + 3) & ~3;
    for (int y = canvas.height - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width; ++x)
            out->push_back(index.at(canvas.at(x, y)));
        for (int x = canvas.width; x < stride; ++x)
            out->push_back(0);
    }
}
} // namespace

bool encodeBmp(const Canvas& canvas, std::vector<uint8_t>* file, std::string* error) {
    std::vector<Rgb> palette;
    std::map<Rgb, uint8_t> index;
    if (!buildPalette(canvas, &palette, &index, error)) return false;
    uint32_t imageSize = static_cast<uint32_t>(((canvas.width + 3) & ~3) * canvas.height);
    // The pixels start after the file header, the info header and 4 bytes per colour: with two
    // colours, 14 + 40 + 8 = 62.
    uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    file->clear();
    file->push_back('B');
    file->push_back('M');
    put32(file, offset + imageSize);
    put32(file, 0);
    put32(file, offset);
    putInfoHeader(file, canvas.width, canvas.height, imageSize, static_cast<uint32_t>(palette.size()));
    putPalette(file, palette, palette.size());
    putPixels(file, canvas, index);
    return true;
}

bool encodeIco(const Canvas& canvas, std::vector<uint8_t>* file, std::string* error) {
    std::vector<Rgb> palette;
    std::map<Rgb, uint8_t> index;
    if (!buildPalette(canvas, &palette, &index, error)) return false;
    // The mask has one bit per pixel and its rows are padded to 32 bits: a width of 16 needs 2
    // bytes and takes 4.
    int maskStride = ((canvas.width + 31) / 32) * 4;
    uint32_t xorSize = static_cast<uint32_t>(((canvas.width + 3) & ~3) * canvas.height);
    uint32_t andSize = static_cast<uint32_t>(maskStride * canvas.height);
    // For 16x16 this is 40 + 1024 + 256 + 64 = 1384 bytes.
    uint32_t imageBytes = 40 + 256 * 4 + xorSize + andSize;

    file->clear();
    put16(file, 0);
    put16(file, 1); // icon
    put16(file, 1); // one image
    file->push_back(static_cast<uint8_t>(canvas.width));
    file->push_back(static_cast<uint8_t>(canvas.height));
    file->push_back(0); // 256 colours
    file->push_back(0);
    put16(file, 1);
    put16(file, 8);
    put32(file, imageBytes);
    // The image follows the 6-byte directory and its single 16-byte entry.
    put32(file, 6 + 16);
    // An icon image's header counts the XOR and AND images together in its height.
    putInfoHeader(file, canvas.width, canvas.height * 2, xorSize + andSize, 256);
    putPalette(file, palette, 256);
    putPixels(file, canvas, index);
    // Mask rows run bottom-up like the pixels. The leftmost pixel is the highest bit, so x = 10
    // sets 0x20 in byte 1.
    for (int y = canvas.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.isTransparent(x, y)) row[x / 8] |= 0x80 >> (x % 8);
        file->insert(file->end(), row.begin(), row.end());
    }
    return true;
}

} // namespace wce::tools
