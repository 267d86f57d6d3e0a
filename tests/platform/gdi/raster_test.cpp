/*
 * Checks software drawing on small in-memory surfaces, comparing results pixel by pixel with
 * values worked out in the test. Each drawing test fills a Surface, wraps the destination in a
 * raster::Target, runs one raster operation and reads the surface back through pixelIs, which
 * names the failing coordinates and both colours. Expected pixels are computed from the rectangles
 * or written out by hand, so untouched pixels are checked as well as drawn ones. The DIB test
 * instead encodes a surface to packed rows and decodes it again at several depths and in both row
 * orders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gdi/raster/dib_codec.h"
#include "gdi/raster/raster.h"

using namespace wce::gdi;

namespace {

// Pads to six hex digits so that a failed comparison shows values as 0xRRGGBB colours rather than
// decimal numbers.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(value));
    return text;
}

Surface surface(int w, int h, uint32_t fill) {
    Surface s;
    s.allocate(w, h, fill);
    return s;
}

::testing::AssertionResult pixelIs(const Surface& s, int x, int y, uint32_t expected) {
    if (s.at(x, y) == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << hex(s.at(x, y)) << ", expected " << hex(expected);
}

TEST(RasterRop, EvaluatesNamedAndGenericOperations) {
    // In each byte, the bits of 0xF0, 0xCC and 0xAA run through all eight combinations of pattern,
    // source and destination bits. The result byte is therefore the operation's whole truth table:
    // SRCAND gives 0xCC & 0xAA = 0x88, and MERGECOPY gives 0xF0 & 0xCC = 0xC0, the same C0 as in
    // its code 0x00C000CA.
    const uint32_t p = 0xF0F0F0, s = 0xCCCCCC, d = 0xAAAAAA;
    struct Case {
        const char* name;
        DWORD rop;
        uint32_t expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"PATCOPY", PATCOPY, p},
        {"DSTINVERT", 0x00550009, ~d & 0xFFFFFF},
        {"PATINVERT", 0x005A0049, p ^ d},
        {"MERGECOPY", 0x00C000CA, p & s},
        {"NOTSRCCOPY", 0x00330008, ~s & 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(raster::rop3(raster::ropCode(c.rop), p, s, d)), hex(c.expected)) << c.name;
    EXPECT_TRUE(raster::ropUsesSource(SRCCOPY));
    EXPECT_FALSE(raster::ropUsesSource(PATCOPY));
    EXPECT_FALSE(raster::ropUsesSource(BLACKNESS));
}

TEST(RasterTarget, FillStopsAtClipAndCoveredRectangles) {
    Surface s = surface(10, 6, 0);
    // Right and bottom edges are exclusive: the first rectangle hides columns 3 and 4 in every
    // row, the second hides columns 6 and 7 in row 2 only.
    std::vector<RECT> covered = {{3, 0, 5, 6}, {6, 2, 8, 3}};
    raster::Target target(s, RECT{1, 1, 9, 5}, &covered);
    // The rectangle reaches past the surface on all four sides, so the fill has to be cut down to
    // the clip, columns 1 to 8 and rows 1 to 4, before it writes.
    raster::fill(target, RECT{-5, -5, 50, 50}, 0xFF0000);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inClip = x >= 1 && x < 9 && y >= 1 && y < 5;
            bool isCovered = (x >= 3 && x < 5) || (x >= 6 && x < 8 && y == 2);
            EXPECT_TRUE(pixelIs(s, x, y, inClip && !isCovered ? 0xFF0000 : 0));
        }
}

TEST(RasterBlit, SourceOutsideItsSurfaceLeavesDestination) {
    Surface src = surface(4, 3, 0x112233);
    Surface dst = surface(8, 8, 0x010203);
    raster::Target target(dst);
    // From (-2, -1): the first two columns and the first row have no source.
    raster::blit(target, RECT{0, 0, 8, 8}, src, -2, -1, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Destination (x, y) reads source (x + -2, y + -1). The 4x3 source thus supplies
            // columns 2 to 5 and rows 1 to 3; beyond its far edges, as before its near ones, the
            // destination must keep 0x010203.
            bool sourced = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_TRUE(pixelIs(dst, x, y, sourced ? 0x112233 : 0x010203));
        }
}

TEST(RasterBlit, OverlappingCopyWithinOneSurface) {
    Surface s = surface(6, 1, 0);
    for (int x = 0; x < 6; ++x)
        s.at(x, 0) = uint32_t(x + 1);
    // Source columns 0 to 4 go to columns 1 to 5 of the same row. A plain left-to-right copy would
    // read pixels it had just overwritten and spread the 1 over the whole row; the expected 1, 1,
    // 2, 3, 4, 5 needs the source values from before the copy.
    raster::blit(raster::Target(s), RECT{1, 0, 6, 1}, s, 0, 0, SRCCOPY);
    const uint32_t expected[] = {1, 1, 2, 3, 4, 5};
    for (int x = 0; x < 6; ++x)
        EXPECT_TRUE(pixelIs(s, x, 0, expected[x]));
}

TEST(RasterBlit, StretchDoublesAndMirrors) {
    Surface src = surface(2, 1, 0);
    src.at(0, 0) = 0xAA0000;
    src.at(1, 0) = 0x0000BB;
    Surface dst = surface(4, 2, 0);
    // Two source pixels spread over four destination columns, so each one is repeated twice.
    raster::stretchBlit(raster::Target(dst), 0, 0, 4, 1, src, 0, 0, 2, 1, SRCCOPY);
    // A negative source width walks leftwards from the starting column: it begins at column 1,
    // reads column 0 next, and so draws the pair mirrored into row 1.
    raster::stretchBlit(raster::Target(dst), 0, 1, 4, 1, src, 1, 0, -2, 1, SRCCOPY);
    const uint32_t row0[] = {0xAA0000, 0xAA0000, 0x0000BB, 0x0000BB};
    const uint32_t row1[] = {0x0000BB, 0x0000BB, 0xAA0000, 0xAA0000};
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(pixelIs(dst, x, 0, row0[x]));
        EXPECT_TRUE(pixelIs(dst, x, 1, row1[x]));
    }
}

TEST(RasterMask, AndMaskThenXorImage) {
    Surface image = surface(2, 1, 0);
    image.at(1, 0) = 0x00FF00;
    Surface mask = surface(2, 1, 0);
    mask.at(0, 0) = 0xFFFFFF; // keep the destination here
    Surface dst = surface(4, 2, 0x123456);
    // The 2x1 image and mask stretch to 4x2, so each source pixel covers a 2x2 block. On the left,
    // the white mask and black image give (dst & 0xFFFFFF) ^ 0, the old pixel; on the right, the
    // black mask clears the pixel and the XOR leaves 0x00FF00.
    raster::maskedImage(raster::Target(dst), RECT{0, 0, 4, 2}, image, mask, true, true);
    for (int y = 0; y < 2; ++y) {
        EXPECT_TRUE(pixelIs(dst, 0, y, 0x123456));
        EXPECT_TRUE(pixelIs(dst, 1, y, 0x123456));
        EXPECT_TRUE(pixelIs(dst, 2, y, 0x00FF00));
        EXPECT_TRUE(pixelIs(dst, 3, y, 0x00FF00));
    }
}

// Condenses row y into (lit, length) pairs, starting a new pair whenever the state changes. Only
// pure white counts as lit, so gaps and untouched background merge into one unlit run.
std::vector<std::pair<bool, int>> runs(const Surface& s, int y) {
    std::vector<std::pair<bool, int>> out;
    for (int x = 0; x < s.width; ++x) {
        bool lit = s.at(x, y) == 0xFFFFFF;
        if (out.empty() || out.back().first != lit) out.emplace_back(lit, 0);
        ++out.back().second;
    }
    return out;
}

TEST(RasterLine, DashPatternCarriesOverConnectedSegments) {
    Surface s = surface(60, 1, 0);
    raster::LineStyle style;
    style.pixel = 0xFFFFFF;
    style.dashed = true;
    // Both calls share this variable: line() advances it, and the second segment starts from the
    // value the first one left.
    int phase = 0;
    raster::line(raster::Target(s), POINT{0, 0}, POINT{10, 0}, style, phase);
    // The first segment stops 10 pixels into an 18-pixel dash, and this one must finish that dash
    // with 8 more. Restarting the pattern here would give a first run of 10 + 18 = 28. The runs
    // repeat every 18 + 6 = 24 pixels, which leaves 2 lit pixels at the end of the 50.
    raster::line(raster::Target(s), POINT{10, 0}, POINT{50, 0}, style, phase);
    // 50 pixels drawn over 0..49, the rest of the row untouched.
    std::vector<std::pair<bool, int>> expected = {{true, 18}, {false, 6}, {true, 18},
                                                  {false, 6}, {true, 2},  {false, 10}};
    EXPECT_EQ(runs(s, 0), expected);
    EXPECT_EQ(phase, 50 % raster::kDashPeriod);
}

// The start point is drawn and the end point is left out, so the pixel count equals the longer of
// the two axis distances: (6,1) to (0,4) spans 6 by 3 and lights 6 pixels.
TEST(RasterLine, EndPointIsNotDrawnInAnyDirection) {
    struct Case {
        POINT from, to;
        int pixels;
    } cases[] = {{{0, 0}, {5, 0}, 5}, {{5, 5}, {5, 0}, 5}, {{0, 0}, {4, 4}, 4}, {{6, 1}, {0, 4}, 6}};
    for (const Case& c : cases) {
        Surface s = surface(8, 8, 0);
        raster::LineStyle style;
        style.pixel = 0xFFFFFF;
        int phase = 0;
        raster::line(raster::Target(s), c.from, c.to, style, phase);
        int lit = 0;
        // Counting over the whole surface also catches pixels lit away from the line.
        for (uint32_t p : s.storage)
            lit += p == 0xFFFFFF;
        EXPECT_EQ(lit, c.pixels) << "line (" << c.from.x << "," << c.from.y << ")-(" << c.to.x << ","
                                 << c.to.y << ")";
        EXPECT_TRUE(pixelIs(s, c.from.x, c.from.y, 0xFFFFFF));
        EXPECT_TRUE(pixelIs(s, c.to.x, c.to.y, 0));
    }
}

TEST(RasterDib, RowsRoundTripAtEveryDepth) {
    // RGBQUAD stores blue first, so {0, 0, 0xFF, 0} is red, 0xFF0000. The first four entries
    // follow the order of the colours array below.
    const RGBQUAD palette[16] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}, {0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}};
    Surface in = surface(5, 3, 0);
    // Every colour has an exact palette entry, so the indexed depths can return it unchanged.
    const uint32_t colours[4] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            in.at(x, y) = colours[(x + 2 * y) % 4];
    for (int bpp : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            // The same layout drives both directions, so encoding and decoding must agree on row
            // order, stride and palette.
            raster::DibLayout layout;
            layout.width = 5;
            layout.height = 3;
            layout.bitsPerPixel = bpp;
            layout.topDown = topDown;
            layout.rowBytes = raster::dibRowBytes(5, bpp);
            layout.palette = palette;
            // One bit can index only two entries, which leaves black and white at 1 bpp.
            layout.paletteSize = bpp == 1 ? 2 : 4;
            std::vector<uint8_t> bits(layout.rowBytes * 3);
            raster::encodeDib(in, layout, bits.data());
            // The grey fill is none of the four colours, so a pixel the decoder fails to write
            // cannot pass by accident.
            Surface out = surface(5, 3, 0x777777);
            raster::decodeDib(bits.data(), layout, out);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    uint32_t expected = in.at(x, y);
                    // Two colours only at 1 bpp: the others are checked at the other depths.
                    if (bpp == 1 && expected != 0 && expected != 0xFFFFFF) continue;
                    EXPECT_TRUE(pixelIs(out, x, y, expected)) << bpp << " bpp, top-down " << topDown;
                }
        }
    // Rows are rounded up to whole 4-byte units by default: 5 pixels at 1 bpp need 1 byte and take
    // 4, and at 24 bpp they need 15 and take 16. With 2 as the third argument, 9 bits need 2 bytes
    // and stay at 2.
    EXPECT_EQ(raster::dibRowBytes(5, 1), 4u);
    EXPECT_EQ(raster::dibRowBytes(5, 24), 16u);
    EXPECT_EQ(raster::dibRowBytes(9, 1, 2), 2u);
}

} // namespace
