/*
 * Follows GDI objects through creation, selection, deletion and description. Selecting an object
 * returns the one of its kind it replaced, and the tests keep that handle to put it back. Deleting
 * an object that is still selected takes effect only when the selection ends, which the tests
 * observe through the host's list of live objects, searched by alive. Stale handles are used on
 * purpose to check that calls on them fail.
 */
#include <algorithm>

#include "gdi_test_support.h"
#include "wce/host.h"

using namespace gditest;

namespace {

// Looks the object up by its handle value. With no description any match will do; with one, the
// text of that object must be equal too.
bool alive(const void* handle, const std::string& description = {}) {
    for (const auto& object : wce::host::liveObjects())
        if (object.id == uint64_t(reinterpret_cast<uintptr_t>(handle)))
            return description.empty() || object.description == description;
    return false;
}

TEST(GdiSelect, ReturnsTheObjectOfTheSameKindItReplaced) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HPEN pen = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ firstPen = SelectObject(dc, pen);
    // A new memory DC starts with the stock black pen and white brush, which is why these come
    // back first.
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    HGDIOBJ firstBitmap = SelectObject(dc, bitmap);
    EXPECT_NE(firstBitmap, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    // Putting back returns what the plug-in selected.
    EXPECT_EQ(SelectObject(dc, firstPen), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, firstBitmap), bitmap);
    // Neither a null object nor a null DC can be selected; both report null.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
    for (HGDIOBJ object : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(bitmap)})
        EXPECT_TRUE(DeleteObject(object));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiSelect, FontsAreSelectedLikeTheOtherKinds) {
    LOGFONTW description{};
    description.lfHeight = -9;
    HFONT font = CreateFontIndirectW(&description);
    // Leaves before the DC is created, so there is nothing to release.
    if (!font) GTEST_SKIP() << "fonts are not available in this build";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(SelectObject(dc, previous), font);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

TEST(GdiMemoryDc, StartsWithAOnePixelMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP info{};
    // GetObjectW returns the number of bytes it wrote, so a full structure is the sign of success.
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Compatible with the fresh DC means monochrome, as on Windows.
    HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 4);
    ASSERT_EQ(GetObjectW(compatible, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 8);
    DeleteObject(compatible);
    DeleteDC(dc);
}

TEST(GdiDelete, SelectedObjectsGoWhenTheirSelectionEnds) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
    HBITMAP bitmap = CreateBitmap(101, 79, 1, 32, nullptr);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // Both deletions report success although the objects are still selected and stay alive for
    // now.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    // The description prints the COLORREF, with blue in the high byte: RGB(0, 0, 255) reads
    // 0xFF0000.
    EXPECT_TRUE(alive(pen, "pen dash 0xFF0000")) << "a selected pen is only marked";
    EXPECT_TRUE(alive(bitmap, "bitmap 101x79"));
    EXPECT_EQ(SelectObject(dc, pen), nullptr) << "a pen marked for deletion cannot be selected again";
    SelectObject(dc, oldPen);
    EXPECT_FALSE(alive(pen)) << "deselecting the marked pen deletes it";
    EXPECT_TRUE(alive(bitmap));
    // The bitmap is still selected at this point, so it is the end of the DC that releases it.
    DeleteDC(dc);
    EXPECT_FALSE(alive(bitmap)) << "deleting the DC ends the bitmap's selection";
    EXPECT_FALSE(DeleteObject(pen)) << "released twice";
    (void)oldBitmap;
}

TEST(GdiDelete, StockObjectsArePermanent) {
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << "stock object " << index;
        // Reports success without deleting anything, as the checks below show.
        EXPECT_TRUE(DeleteObject(object)) << "stock object " << index;
        EXPECT_EQ(GetStockObject(index), object) << "stock object " << index;
        // With no buffer, GetObjectW returns the size it would need, which is above 0 only for a
        // valid handle.
        EXPECT_GT(GetObjectW(object, 0, nullptr), 0) << "stock object " << index << " still valid";
        EXPECT_FALSE(alive(object)) << "stock objects are left out of the live report";
    }
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(GdiDelete, ABitmapBelongsToOneDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(first, bitmap);
    // Refused while the first DC holds the bitmap; it becomes selectable again once the old one is
    // put back there.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, old);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);
    DeleteDC(first);
    // Deleting the DC only ended the selection. The bitmap was never marked for deletion, so it
    // still exists and has to be deleted here.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(first)) << "stale DC";
}

TEST(GdiObjects, DescribeThemselves) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    LOGPEN logPen{};
    ASSERT_EQ(GetObjectW(pen, sizeof logPen, &logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(logPen.lopnWidth.x, 2);
    EXPECT_EQ(hex(logPen.lopnColor), hex(RGB(255, 0, 0)));
    LOGBRUSH logBrush{};
    ASSERT_EQ(GetObjectW(brush, sizeof logBrush, &logBrush), int(sizeof logBrush));
    EXPECT_EQ(hex(logBrush.lbColor), hex(RGB(0x12, 0x34, 0x56)));
    // Two bytes cannot hold a LOGBRUSH, and the call returns 0 instead of a partial copy.
    EXPECT_EQ(GetObjectW(brush, 2, &logBrush), 0) << "buffer too small";
    EXPECT_TRUE(alive(pen, "pen solid width 2 0x0000FF"));
    // Descriptions show the COLORREF, so RGB(0x12, 0x34, 0x56) appears with its bytes reversed as
    // 0x563412.
    EXPECT_TRUE(alive(brush, "brush solid 0x563412"));
    EXPECT_EQ(CreatePen(77, 0, 0), nullptr);
    DeleteObject(pen);
    DeleteObject(brush);
    // The pen was not selected anywhere, so DeleteObject freed it at once and its handle no longer
    // works.
    EXPECT_EQ(GetObjectW(pen, sizeof logPen, &logPen), 0) << "stale handle";
}

} // namespace
