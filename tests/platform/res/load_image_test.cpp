// LoadImageW, LoadBitmapW and LoadIconW: the pictures that wce-pictures drew
// and the resource compiler embedded, as a caller sees them through GDI.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "module/resprobe_ids.h"
#include "wce/host.h"
#include "windows.h"

namespace {

// A COLORREF holds red in its lowest byte. Taking it apart with the macros gives the usual RRGGBB
// order, so pure red prints as FF0000.
std::string hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

struct Pixel {
    int x, y;
    const char* rgb; // RRGGBB
};

// Gives each test a freshly loaded module and a memory DC through which bitmaps are read. TearDown
// frees the module without asking, so a test that frees it early has to load it again.
class LoadImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW(u"resprobe.dll");
        ASSERT_NE(module, nullptr) << "last error " << GetLastError();
        // A null argument makes a DC that matches the screen. It has no useful surface until a
        // bitmap is selected into it.
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        DeleteDC(dc);
        FreeLibrary(module);
    }

    // Selects the bitmap for the time of the reads and then puts the old one back. GDI does not
    // delete a bitmap that is still selected, and callers delete theirs soon after.
    void expectPixels(HBITMAP bitmap, const std::vector<Pixel>& pixels, const char* what) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (const Pixel& p : pixels)
            EXPECT_EQ(hex(GetPixel(dc, p.x, p.y)), p.rgb) << what << " at (" << p.x << ", " << p.y << ")";
        SelectObject(dc, old);
    }
    // Asks GDI for the real dimensions. The zeroed record makes a failed query come out as 0 by 0.
    SIZE sizeOf(HBITMAP bitmap) {
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        return SIZE{info.bmWidth, info.bmHeight};
    }

    HMODULE module = nullptr;
    HDC dc = nullptr;
};

// Zero for both sizes asks for the picture's own size. Along the gradient red falls from FF to EA,
// which is 21 in 21 steps, so 12 steps leave F3 and 9 steps leave F6.
TEST_F(LoadImageTest, BitmapAtItsOwnSize) {
    auto mark = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(IDB_MARK), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(mark, nullptr) << "last error " << GetLastError();
    EXPECT_EQ(sizeOf(mark).cx, 13);
    EXPECT_EQ(sizeOf(mark).cy, 10);
    // The diagonal gradient runs from the top-left to the bottom-right corner:
    // (12, 0) is 12 of 21 steps along it, (0, 9) 9 of 21.
    expectPixels(mark, {{0, 0, "FFE62E"}, {12, 9, "EACD00"}, {12, 0, "F3D814"}, {0, 9, "F6DB1A"}}, "mark");
    EXPECT_TRUE(DeleteObject(mark));

    // Five pixels a row: each row is padded in the file, and rows are stored bottom-up.
    HBITMAP wide = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_WIDE));
    ASSERT_NE(wide, nullptr) << "last error " << GetLastError();
    EXPECT_EQ(sizeOf(wide).cx, 5);
    EXPECT_EQ(sizeOf(wide).cy, 3);
    // Three corners differ in colour, so swapped rows or columns would show, and the points in the
    // lower rows would shift if the row padding were misread.
    expectPixels(wide,
                 {{0, 0, "FF0000"},
                  {4, 0, "00FF00"},
                  {0, 2, "0000FF"},
                  {1, 1, "102030"},
                  {3, 1, "102030"},
                  {4, 1, "FFFFFF"},
                  {4, 2, "FFFFFF"}},
                 "wide");
    EXPECT_TRUE(DeleteObject(wide));
}

// Doubling 5x3 to 10x6 turns each source pixel into a 2x2 block: (1, 1) still comes from (0, 0),
// (9, 0) from (4, 0) and (0, 5) from (0, 2).
TEST_F(LoadImageTest, BitmapScaledToTheAskedSize) {
    auto wide = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(IDB_WIDE), IMAGE_BITMAP, 10, 6, 0));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(sizeOf(wide).cx, 10);
    EXPECT_EQ(sizeOf(wide).cy, 6);
    expectPixels(wide, {{1, 1, "FF0000"}, {9, 0, "00FF00"}, {0, 5, "0000FF"}}, "wide doubled");
    DeleteObject(wide);
}

// Draws each icon on a plain green canvas, so that a masked-out pixel shows green and any other
// shows the icon's own colour.
TEST_F(LoadImageTest, IconDrawsThroughItsMask) {
    struct Case {
        const char* label;
        HICON icon;
    } cases[] = {
        {"LoadImageW 16x16", static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_PROBE), IMAGE_ICON,
                                                           16, 16, LR_DEFAULTCOLOR))},
        // The group holds only a 16x16 image, so that is what LoadIconW finds.
        {"LoadIconW", LoadIconW(module, MAKEINTRESOURCEW(IDI_PROBE))},
    };
    // Describes a 16x16 canvas with 32 bits per pixel, deep enough to give the drawn colours back
    // exactly.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    HBRUSH green = CreateSolidBrush(RGB(0, 0xC0, 0));
    RECT all{0, 0, 16, 16};
    for (const Case& c : cases) {
        ASSERT_NE(c.icon, nullptr) << c.label << ", last error " << GetLastError();
        // Painted again for each case, or pixels left by the first icon could pass for the work of
        // the second.
        FillRect(dc, &all, green);
        // A zero width and height without DI_DEFAULTSIZE draw the icon at its actual size.
        EXPECT_TRUE(DrawIconEx(dc, 0, 0, c.icon, 0, 0, 0, nullptr, DI_NORMAL)) << c.label;
        // The 00C000 points lie where the mask lets the background through; the others belong to
        // the picture.
        for (const Pixel& p : std::vector<Pixel>{{0, 0, "00C000"},
                                                 {1, 5, "00C000"},
                                                 {5, 15, "00C000"},
                                                 {2, 0, "000080"},
                                                 {15, 14, "000080"},
                                                 {3, 1, "FF8000"}})
            EXPECT_EQ(hex(GetPixel(dc, p.x, p.y)), p.rgb) << c.label << " at (" << p.x << ", " << p.y << ")";
        EXPECT_TRUE(DestroyIcon(c.icon)) << c.label;
    }
    // The canvas must be out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(green);
    DeleteObject(canvas);
}

// Icons and bitmaps are looked up under separate types, so a number that exists as one is a
// missing name for the other. A module without resources gives a different error, checked at the
// end.
TEST_F(LoadImageTest, MissingImages) {
    struct Case {
        const char* label;
        LPCWSTR name;
        UINT type;
        DWORD error;
    } cases[] = {
        {"unknown bitmap", MAKEINTRESOURCEW(999), IMAGE_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown icon", MAKEINTRESOURCEW(999), IMAGE_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"an icon asked as a bitmap", MAKEINTRESOURCEW(IDI_PROBE), IMAGE_BITMAP,
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a bitmap asked as an icon", MAKEINTRESOURCEW(IDB_MARK), IMAGE_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadImageW(module, c.name, c.type, 0, 0, 0), nullptr) << c.label;
        EXPECT_EQ(GetLastError(), c.error) << c.label;
    }
    HMODULE bare = LoadLibraryW(u"bare.dll");
    SetLastError(0);
    EXPECT_EQ(LoadIconW(bare, MAKEINTRESOURCEW(IDI_PROBE)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(bare);
}

// Compares the kinds of live objects before and after an icon and a bitmap are made and released.
// The DC from SetUp is alive at both times and so cancels out.
TEST_F(LoadImageTest, NothingOutlivesItsOwner) {
    std::vector<std::string> before;
    for (const auto& object : wce::host::liveObjects())
        before.push_back(object.kind);
    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(IDI_PROBE));
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_MARK));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DestroyIcon(icon)) << "an icon is released once";
    // Freed before the second count, so that anything the module held on to would show up there.
    FreeLibrary(module);
    std::vector<std::string> after;
    for (const auto& object : wce::host::liveObjects())
        after.push_back(object.kind);
    // The first count included the module, which is gone by now, so its entry is taken out before
    // the comparison.
    before.erase(std::remove(before.begin(), before.end(), "module"), before.end());
    EXPECT_EQ(after, before) << "no icon, bitmap, module or resource left behind";
    module = LoadLibraryW(u"resprobe.dll"); // TearDown frees it
}

} // namespace
