/*
 * Exercises copying, stretching and pattern fills between DCs, then drawing through a window DC
 * that is offset and clipped. The tests draw with GDI calls and read the result back as pixels,
 * comparing it with worked values or, for the short source, with recorded rows and a PNG. Canvas
 * supplies the in-memory targets, while the window DC test looks directly at the shared screen
 * surface. Expected pixels are 0x00RRGGBB words, whereas RGB() and GetPixel keep red in the low
 * byte.
 */
#include "gdi/dc.h"
#include "gdi_test_support.h"

using namespace gditest;

namespace {

// A 101x79 picture copied 85 rows high leaves rows 79..84 as they were
// (the recorded rows 76..84, for a DIB section and a compatible bitmap).
TEST(GdiBitBlt, RowsBelowAShortSourceKeepTheDestination) {
    // Entry 0 belongs to the DIB section and entry 1 to the compatible bitmap, so the order in the
    // JSON must match variant.
    nlohmann::json cases = conformance("gdi.json")["bitblt_short_source"];
    ASSERT_EQ(cases.size(), 2u);
    for (int variant = 0; variant < 2; ++variant) {
        // The prefill differs from the source colour, which makes rows the copy left alone
        // recognisable.
        Canvas dest(101, 85, 0x010203);
        HDC src = CreateCompatibleDC(dest.dc);
        HDC screenDc = wce::gdi::createWindowDc(nullptr, POINT{0, 0}, RECT{0, 0, 240, 320}, {});
        HBITMAP bitmap = nullptr;
        if (variant == 0) {
            BITMAPINFO info{};
            // The negative height makes the section top-down, 79 rows with row 0 at the top.
            info.bmiHeader = {sizeof(BITMAPINFOHEADER), 101, -79, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            bitmap = CreateDIBSection(src, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        } else {
            bitmap = CreateCompatibleBitmap(screenDc, 101, 79);
        }
        HGDIOBJ old = SelectObject(src, bitmap);
        HBRUSH fill = CreateSolidBrush(RGB(200, 100, 50));
        RECT all{0, 0, 101, 79};
        FillRect(src, &all, fill);
        EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 101, 85, src, 0, 0, SRCCOPY));
        for (const auto& row : cases[variant]["rows"]) {
            int y = row["y"];
            uint32_t expected =
                (uint32_t(row["rgb"][0]) << 16) | (uint32_t(row["rgb"][1]) << 8) | uint32_t(row["rgb"][2]);
            for (int x = 0; x < 101; x += 25)
                EXPECT_TRUE(pixelIs(dest, x, y, expected)) << cases[variant]["source"];
            EXPECT_TRUE(pixelIs(dest, 100, y, expected));
        }
        Picture picture = readPng("gdi_bitblt_" + std::to_string(variant) + ".png");
        EXPECT_TRUE(matchesPicture(dest, picture));
        // The bitmap has to leave the DC before DeleteObject, which would otherwise only mark it
        // while it stays selected.
        SelectObject(src, old);
        DeleteObject(fill);
        DeleteObject(bitmap);
        wce::gdi::releaseWindowDc(screenDc);
        DeleteDC(src);
    }
}

TEST(GdiBitBlt, MonochromeAndColourTranslate) {
    Canvas colour(4, 1, 0);
    HDC mono = CreateCompatibleDC(colour.dc);
    HBITMAP bitmap = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, bitmap);
    // Only pixel 1 becomes white, so the row holds both mono values for the copy below.
    SetPixel(mono, 1, 0, RGB(255, 255, 255));
    // Monochrome into colour: 0 takes the text colour, 1 the background colour.
    SetTextColor(colour.dc, RGB(0, 0, 0x80));
    SetBkColor(colour.dc, RGB(0x80, 0, 0));
    BitBlt(colour.dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_TRUE(pixelIs(colour, 0, 0, 0x000080));
    EXPECT_TRUE(pixelIs(colour, 1, 0, 0x800000));
    // Colour into monochrome: the source's background colour becomes white.
    SetBkColor(colour.dc, RGB(0, 0, 0x80));
    BitBlt(mono, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    // Pixel 0 holds 0x000080, which equals the new background and turns white; pixel 1 holds
    // 0x800000 and turns black.
    EXPECT_EQ(hex(GetPixel(mono, 0, 0)), hex(0xFFFFFF));
    EXPECT_EQ(hex(GetPixel(mono, 1, 0)), hex(0));
    SelectObject(mono, old);
    DeleteObject(bitmap);
    DeleteDC(mono);
}

TEST(GdiBitBlt, RasterOperationsAndStretching) {
    Canvas src(2, 2, 0x0F0F0F);
    SetPixel(src.dc, 1, 1, RGB(0xFF, 0, 0));
    Canvas dest(6, 4, 0xF0F0F0);
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 2, src.dc, 0, 0, SRCPAINT));
    // SRCPAINT ORs the two: 0x0F0F0F | 0xF0F0F0 = 0xFFFFFF.
    EXPECT_TRUE(pixelIs(dest, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(StretchBlt(dest.dc, 2, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a 2x2 block starting at x = 2, so the red source pixel (1, 1)
    // lands on x 4..5, y 2..3, and (3, 1) still shows source (0, 0).
    EXPECT_TRUE(pixelIs(dest, 2, 0, 0x0F0F0F));
    EXPECT_TRUE(pixelIs(dest, 3, 1, 0x0F0F0F));
    EXPECT_TRUE(pixelIs(dest, 4, 2, 0xFF0000));
    EXPECT_TRUE(pixelIs(dest, 5, 3, 0xFF0000));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0x40, 0));
    HGDIOBJ old = SelectObject(dest.dc, brush);
    EXPECT_TRUE(PatBlt(dest.dc, 0, 3, 2, 1, PATCOPY));
    EXPECT_TRUE(pixelIs(dest, 1, 3, 0x004000));
    EXPECT_TRUE(PatBlt(dest.dc, 0, 2, 1, 1, BLACKNESS));
    EXPECT_TRUE(pixelIs(dest, 0, 2, 0));
    EXPECT_FALSE(PatBlt(dest.dc, 0, 0, 1, 1, SRCCOPY)) << "PatBlt has no source";
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    SelectObject(dest.dc, old);
    DeleteObject(brush);
}

TEST(GdiWindowDc, DrawsAtItsOriginWithinItsClipMinusCoveredAreas) {
    wce::gdi::Surface& screen = wce::gdi::screen();
    // The screen surface outlives a single test, so it is blacked out first; stride counts pixels
    // here, not bytes.
    std::fill(screen.pixels, screen.pixels + size_t(screen.stride) * screen.height, 0);
    // Origin (10, 20), a clip of x 10..29 and y 20..29, and a covered strip at x 15..19.
    HDC dc = wce::gdi::createWindowDc(nullptr, POINT{10, 20}, RECT{10, 20, 30, 30}, {RECT{15, 20, 20, 30}});
    ASSERT_NE(dc, nullptr);
    // Far larger than the clip in logical coordinates, so only the clip and the covered strip can
    // limit the fill.
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Right and bottom edges are exclusive: (29, 29) is the last pixel inside, while x = 30 and y
    // = 30 are already outside. (16, 25) lies in the covered strip.
    struct {
        int x, y;
        uint32_t expected;
    } probes[] = {{10, 20, 0xFFFFFF}, {29, 29, 0xFFFFFF}, {9, 20, 0}, {30, 25, 0}, {10, 30, 0}, {16, 25, 0}};
    for (const auto& p : probes)
        EXPECT_EQ(hex(screen.at(p.x, p.y)), hex(p.expected)) << "screen pixel (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(hex(GetPixel(dc, 0, 0)), hex(0xFFFFFF)) << "logical (0, 0) is screen (10, 20)";
    // Logical (6, 0) is screen (16, 20), inside the strip at 15..19.
    EXPECT_EQ(GetPixel(dc, 6, 0), CLR_INVALID) << "covered";
    EXPECT_EQ(SetPixel(dc, -1, 0, 0), CLR_INVALID) << "outside the clip";
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr) << "bitmaps go into memory DCs only";
    DeleteObject(bitmap);
    // The refused DeleteDC must leave the DC usable, because the release after it still has to
    // succeed, and only once.
    EXPECT_FALSE(DeleteDC(dc)) << "window DCs are released, not deleted";
    EXPECT_TRUE(wce::gdi::releaseWindowDc(dc));
    EXPECT_FALSE(wce::gdi::releaseWindowDc(dc));
}

} // namespace
