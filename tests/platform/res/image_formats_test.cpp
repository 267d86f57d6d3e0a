// The packed-DIB decoder at the depths the pictures of resource scripts use,
// and the choice among the images of an icon group.
#include <gtest/gtest.h>

#include "res/dib_image.h"
#include "res/icon_directory.h"

namespace {

// A 3x2 packed DIB: header, palette, rows padded to 4 bytes.
std::vector<uint8_t> dib(int bits, int height, std::vector<uint32_t> palette, std::vector<uint8_t> rows) {
    // These 40 bytes are a BITMAPINFOHEADER. Fields not set below stay zero, including the
    // compression at offset 16, which means uncompressed.
    std::vector<uint8_t> out(40, 0);
    // Writes low byte first: 40 becomes 28 00 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    // The width is always 3, so at 24 bits a row has 9 bytes of pixels and 3 of padding. The
    // caller supplies rows that are already padded.
    put32(4, 3);
    // A negative height marks rows stored top-down; the cast keeps its two's complement bits.
    put32(8, static_cast<uint32_t>(height));
    out[12] = 1;
    out[14] = static_cast<uint8_t>(bits);
    put32(32, static_cast<uint32_t>(palette.size()));
    // Colours are 0xRRGGBB, so each palette entry comes out as blue, green, red and a zero byte.
    for (uint32_t c : palette)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(c >> (8 * i)));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Rows are stored bottom-up unless the height is negative, but the decoder must return the top row
// first. In the 4 bpp case the stored bytes 01 20 are the indexes 0, 1, 2, hence R, G, B as the
// bottom row, and 22 10 gives B, B, G above it.
TEST(PackedDib, DepthsAndRowOrder) {
    const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
    struct Case {
        const char* label;
        std::vector<uint8_t> data;
        std::vector<uint32_t> topRowFirst;
    } cases[] = {
        {"1 bpp", dib(1, 2, {R, W}, {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}), {W, R, W, R, W, R}},
        {"4 bpp", dib(4, 2, {R, G, B}, {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}), {B, B, G, R, G, B}},
        {"8 bpp", dib(8, 2, {R, G, B}, {0, 1, 2, 0, 2, 2, 2, 0}), {B, B, B, R, G, B}},
        {"24 bpp",
         dib(24, 2, {}, {0,   0,   255, 0,   255, 0,   255, 0,   0,   0, 0, 0,
                         255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0}),
         {W, W, W, R, G, B}},
        {"32 bpp",
         dib(32, 2, {}, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}),
         {0, W, 0, B, G, R}},
        {"top-down 8 bpp", dib(8, -2, {R, G, B}, {0, 1, 2, 0, 2, 2, 2, 0}), {R, G, B, B, B, B}},
    };
    for (const Case& c : cases) {
        wce::res::DibPixels image;
        ASSERT_TRUE(wce::res::decodePackedDib(c.data.data(), c.data.size(), &image)) << c.label;
        EXPECT_EQ(image.width, 3) << c.label;
        EXPECT_EQ(image.height, 2) << c.label;
        EXPECT_EQ(image.pixels, c.topRowFirst) << c.label;
    }
}

TEST(PackedDib, RefusesWhatItCannotRead) {
    std::vector<uint8_t> good = dib(8, 2, {0, 0xFFFFFF}, {0, 1, 0, 0, 1, 0, 1, 0});
    // The byte cut off is merely padding of the last row, yet the data must count as too short.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> compressed = good;
    compressed[16] = 1; // BI_RLE8
    // A 16-bit row of 3 pixels takes 6 bytes, padded to 8, so 16 bytes are complete data and the
    // depth alone is the reason to refuse.
    std::vector<uint8_t> sixteen = dib(16, 2, {}, std::vector<uint8_t>(16, 0));
    for (const auto* data : {&truncated, &compressed, &sixteen}) {
        wce::res::DibPixels image;
        EXPECT_FALSE(wce::res::decodePackedDib(data->data(), data->size(), &image))
            << "case " << (data - &truncated);
    }
}

TEST(IconGroup, BestFitPrefersTheClosestSizeThenMoreColours) {
    // Each entry starts with width, height and colour depth and ends with the id that the cases
    // expect. The two 16x16 images differ in depth, so 20x20 must choose id 3 with 8 bits over id
    // 2 with 4.
    std::vector<wce::res::IconEntry> entries = {
        {32, 32, 4, 0, 1}, {16, 16, 4, 0, 2}, {16, 16, 8, 0, 3}, {48, 48, 8, 0, 4}};
    struct Case {
        int cx, cy;
        uint32_t id;
        // 40x40 is as far from 32 as from 48; the 8-bit image wins the tie.
    } cases[] = {{16, 16, 3}, {32, 32, 1}, {20, 20, 3}, {64, 64, 4}, {36, 36, 1}, {40, 40, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(wce::res::bestIcon(entries, c.cx, c.cy).idOrOffset, c.id) << c.cx << "x" << c.cy;
}

} // namespace
