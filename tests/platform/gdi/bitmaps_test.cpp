/*
 * Tests how bitmaps are created and how their pixels lie in memory, by writing through one route
 * and reading through another: raw bits against GetPixel, and SetPixel against raw bits or
 * GetDIBits. Both row orders, palette lookup, monochrome padding and refused formats are covered.
 * A bitmap has to be selected into a memory DC before its pixels can be read there, and the old
 * object goes back before the bitmap is deleted.
 */
#include "gdi_test_support.h"

using namespace gditest;

namespace {

// The zeroed structure leaves the compression field at 0, which is BI_RGB. A positive height means
// that rows are stored bottom-up, a negative one top-down. At 32 bits a row takes 4 * width bytes
// and needs no padding.
BITMAPINFO header32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

TEST(GdiDibSection, BitsFollowTheRowOrderOfTheHeader) {
    for (bool topDown : {true, false}) {
        BITMAPINFO info = header32(3, 2);
        if (topDown) info.bmiHeader.biHeight = -2;
        void* raw = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        auto* bits = static_cast<uint32_t*>(raw);
        // The first row in memory is the top row only for a top-down section.
        bits[0] = 0x00AA0000;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // With two rows stored bottom-up, the first row in memory is the lower one, y = 1.
        int firstRowY = topDown ? 0 : 1;
        // The two colour layouts are mirrored: a 32-bit pixel is 0x00RRGGBB and a COLORREF is
        // 0x00BBGGRR, so 0x00AA0000 in memory reads back as red.
        EXPECT_EQ(hex(GetPixel(dc, 0, firstRowY)), hex(RGB(0xAA, 0, 0))) << "top-down " << topDown;
        EXPECT_EQ(hex(GetPixel(dc, 0, 1 - firstRowY)), hex(0)) << "top-down " << topDown;
        // Drawing reaches the caller's bits.
        SetPixel(dc, 2, firstRowY, RGB(0, 0, 0xBB));
        EXPECT_EQ(hex(bits[2]), hex(0x0000BB)) << "top-down " << topDown;
        // And what the caller writes while it is selected, the next call reads.
        bits[1] = 0x0000CC00;
        EXPECT_EQ(hex(GetPixel(dc, 1, firstRowY)), hex(RGB(0, 0xCC, 0))) << "top-down " << topDown;
        BITMAP described{};
        GetObjectW(bitmap, sizeof described, &described);
        EXPECT_EQ(described.bmBits, raw);
        // Three pixels of 4 bytes each make a row of 12.
        EXPECT_EQ(described.bmWidthBytes, 12);
        // A bitmap should not be deleted while a DC still has it selected, so the old object
        // returns first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(GdiDibSection, PaletteSectionsReadTheirColourTable) {
    // BITMAPINFO declares room for one colour only, but an 8-bit section reads up to 256. This
    // structure puts the full table directly behind the header, the layout the cast below depends
    // on.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header = header32(4, 1).bmiHeader;
    info.header.biBitCount = 8;
    // RGBQUAD lists blue, green, red, so these bytes are the colour RGB(0x10, 0x20, 0x30).
    info.colours[7] = RGBQUAD{0x30, 0x20, 0x10, 0};
    void* raw = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // Pixel 1 now uses entry 7. Pixel 0 keeps index 0, whose entry is black because the table was
    // zeroed.
    static_cast<uint8_t*>(raw)[1] = 7;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(hex(GetPixel(dc, 1, 0)), hex(RGB(0x10, 0x20, 0x30)));
    EXPECT_EQ(hex(GetPixel(dc, 0, 0)), hex(RGB(0, 0, 0)));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // Reuses the header with an unsupported depth. The call must also null raw, which still holds
    // the address of the deleted bitmap's bits.
    info.header.biBitCount = 16;
    EXPECT_EQ(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &raw, nullptr, 0),
        nullptr);
    EXPECT_EQ(raw, nullptr);
}

TEST(GdiCompatibleBitmap, FollowsTheDcItIsCompatibleWith) {
    HDC screen = CreateCompatibleDC(nullptr);
    // A new memory DC starts with a monochrome bitmap, so a 32-bit one has to be selected before a
    // compatible bitmap can come out in colour.
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(screen, colour);
    HBITMAP fromColour = CreateCompatibleBitmap(screen, 5, 3);
    BITMAP info{};
    GetObjectW(fromColour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Only a DIB section exposes its pixel memory; this kind of bitmap reports null.
    EXPECT_EQ(info.bmBits, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 3), nullptr);
    SelectObject(screen, old);
    for (HGDIOBJ o : {HGDIOBJ(colour), HGDIOBJ(fromColour)})
        DeleteObject(o);
    DeleteDC(screen);
}

TEST(GdiCreateBitmap, MonochromeRowsAreWordAligned) {
    // 3x2: row 0 = 1,0,1 and row 1 = 0,1,0, each row padded to 2 bytes.
    const uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The highest bit is the leftmost pixel and a set bit is white: 0xA0 starts 1,0,1 and 0x40
    // starts 0,1,0. The second byte of each pair is padding.
    const COLORREF expected[2][3] = {{0xFFFFFF, 0, 0xFFFFFF}, {0, 0xFFFFFF, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(hex(GetPixel(dc, x, y)), hex(expected[y][x])) << x << "," << y;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(CreateBitmap(3, 2, 2, 1, bits), nullptr) << "two planes";
}

TEST(GdiGetDIBits, ReadsBackBothRowOrders) {
    Canvas canvas(3, 2, 0);
    SetPixel(canvas.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(canvas.dc, 2, 1, RGB(4, 5, 6));
    // With a bit count of 0 and no buffer, GetDIBits copies no pixels and fills in the header,
    // which gives the size and depth checked below.
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(canvas.dc, canvas.bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 3);
    EXPECT_EQ(query.bmiHeader.biHeight, 2);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);
    for (bool topDown : {true, false}) {
        BITMAPINFO info = header32(3, topDown ? -2 : 2);
        uint32_t out[6] = {};
        EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, out, &info, DIB_RGB_COLORS), 2);
        // Rows of three start at index 0 and 3. Top-down, the top left is 0 and the bottom right
        // is 3 + 2 = 5; bottom-up the rows swap, giving 3 and 2.
        uint32_t topLeft = out[topDown ? 0 : 3], bottomRight = out[topDown ? 5 : 2];
        EXPECT_EQ(hex(topLeft), hex(0x010203)) << "top-down " << topDown;
        EXPECT_EQ(hex(bottomRight), hex(0x040506)) << "top-down " << topDown;
    }
    BITMAPINFO info = header32(3, 2);
    // The header is valid here, so the 0 comes from the null bitmap.
    EXPECT_EQ(GetDIBits(canvas.dc, nullptr, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
}

} // namespace
