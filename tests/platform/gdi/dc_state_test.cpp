/*
 * Checks the state a DC carries (background mode, colours, selected pen), the save stack, the
 * device capabilities and MulDiv. Each test makes its own memory DC and compares return values,
 * since the setters report the old value and so reveal what the previous call stored. The
 * capability test also changes the host's screen settings, which are not tied to the DC, and sets
 * them to 240x320 at 96 dpi afterwards.
 */
#include "gdi_test_support.h"
#include "wce/host.h"

using namespace gditest;

namespace {

TEST(GdiDcState, SettersReturnThePreviousValue) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    // Zero signals failure, and the mode set just before must survive it.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "unknown mode";
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(hex(SetBkColor(dc, RGB(1, 2, 3))), hex(0xFFFFFF));
    EXPECT_EQ(hex(GetBkColor(dc)), hex(RGB(1, 2, 3)));
    EXPECT_EQ(hex(SetTextColor(dc, 0x0076480C)), hex(0));
    EXPECT_EQ(hex(SetTextColor(dc, 0)), hex(0x0076480C));
    DeleteDC(dc);
    // The handle is used after deletion on purpose: the mode setter reports 0, the colour calls
    // CLR_INVALID.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0) << "stale DC";
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(nullptr), CLR_INVALID);
}

TEST(GdiDcState, RestoreDcPutsBackObjectsAndColours) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(9, 9, 9));
    int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    HGDIOBJ stockPen = SelectObject(dc, pen);
    SetTextColor(dc, RGB(1, 1, 1));
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(2, 2, 2));
    // -1 pops the newest level, the one saved after the colour became RGB(1, 1, 1).
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(hex(GetTextColor(dc)), hex(RGB(1, 1, 1)));
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stockPen);
    EXPECT_EQ(hex(GetTextColor(dc)), hex(0));
    EXPECT_FALSE(RestoreDC(dc, 1)) << "already popped";
    // Restoring level 1 took the pen out of the DC, so it can be deleted at once.
    EXPECT_TRUE(DeleteObject(pen));
    DeleteDC(dc);
}

TEST(GdiDeviceCaps, ReportTheScreen) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The DC exists before the change, so the values must be looked up at each call and not stored
    // at creation.
    wce::host::setScreen(480, 640, 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    // A 7 point font at 192 dpi: 7 * 192 / 72 = 18.67, rounded to 19.
    EXPECT_EQ(-MulDiv(7, GetDeviceCaps(dc, LOGPIXELSY), 72), -19);
    wce::host::setScreen(240, 320, 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    DeleteDC(dc);
}

TEST(GdiMulDiv, RoundsHalfAwayFromZeroAndFlagsOverflow) {
    const nlohmann::json cases = conformance("gdi.json")["MulDiv"];
    for (const auto& c : cases) {
        int a = c["args"][0], b = c["args"][1], d = c["args"][2];
        EXPECT_EQ(MulDiv(a, b, d), int(c["ret"])) << "MulDiv(" << a << ", " << b << ", " << d << ")";
    }
    // 672 / -72 = -9.33, which rounds to -9.
    EXPECT_EQ(MulDiv(7, 96, -72), -9);
    EXPECT_EQ(MulDiv(-2147483647 - 1, 1, 1), -2147483647 - 1);
}

} // namespace
