// DrawTextW's layout: alignment, line breaks, wrapping, tabs, prefixes and
// clipping, with the 9-pixel Tahoma the item draws with.
#include <gtest/gtest.h>

#include "text_ink.h"
#include "wce/host.h"
#include "winbase.h"
#include "winerror.h"
#include "winuser.h"

namespace {

// Each test gets a new fixture, so a fresh white surface with regular 9-pixel Tahoma, whose lines
// are 11 pixels high. Text is drawn transparently, so only the glyphs and underlines change pixels
// and the ink box shows where they landed.
class DrawText : public ::testing::Test {
protected:
    void SetUp() override {
        dc.useTahoma(-9);
        ASSERT_TRUE(dc.ready());
        SetTextColor(dc.dc(), kInk);
        SetBkMode(dc.dc(), TRANSPARENT);
    }
    // Four lines of 11 pixels need 44 rows, so 40 rows are few enough for the line break test to
    // see its last line clipped.
    TextDc dc{240, 40};
};

// The first draw, at the top left, is the yardstick: each case must show the same ink box shifted
// by dx and dy, so the test does not depend on the shapes of the digits.
TEST_F(DrawText, AlignsWithinTheRectangle) {
    const std::u16string text = u"30";
    const RECT rect{10, 4, 110, 30};
    drawText(dc, text, rect, DT_SINGLELINE);
    RECT left = drawnBox(dc);
    int width = extentOf(dc, text).cx;
    // The rectangle is 100 by 26 and "30" is 10 wide, so centring shifts by (120 - 10) / 2 - 10 =
    // 45 and right alignment by 90. DT_VCENTER halves each height separately: 13 - 5 = 8, where
    // (26 - 11) / 2 would give 7. DT_BOTTOM gives 15. Without DT_SINGLELINE, DT_VCENTER has no
    // effect.
    struct Case {
        const char* name;
        UINT flags;
        int dx, dy;
    } cases[] = {
        {"DT_CENTER", DT_SINGLELINE | DT_CENTER, (10 + 110 - width) / 2 - 10, 0},
        {"DT_RIGHT", DT_SINGLELINE | DT_RIGHT, 110 - width - 10, 0},
        {"DT_VCENTER", DT_SINGLELINE | DT_VCENTER, 0, 26 / 2 - 11 / 2},
        {"DT_BOTTOM", DT_SINGLELINE | DT_BOTTOM, 0, 26 - 11},
        {"DT_VCENTER without DT_SINGLELINE", DT_VCENTER, 0, 0},
        {"DT_RIGHT|DT_BOTTOM", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 110 - width - 10, 26 - 11},
    };
    for (const Case& c : cases) {
        // Ink left from the case before would widen the next box.
        dc.clear();
        drawText(dc, text, rect, c.flags);
        RECT want{left.left + c.dx, left.top + c.dy, left.right + c.dx, left.bottom + c.dy};
        EXPECT_EQ(rectText(drawnBox(dc)), rectText(want)) << c.name;
    }
}

// "\r\n" counts as one break, while a lone "\n" or "\r" is a break of its own, so the text has
// four lines.
TEST_F(DrawText, BreaksLinesAtCarriageReturnsAndLineFeeds) {
    const std::u16string text = u"Mon\r\nTuesday\nWed\rThu";
    RECT calc{};
    // The measured height is 44 although the rectangle has only 40 rows: measuring is not limited
    // by the rectangle's bottom.
    EXPECT_EQ(drawText(dc, text, RECT{0, 0, 200, 40}, DT_CALCRECT, &calc), 4 * 11);
    EXPECT_EQ(rectText(calc), rectText(RECT{0, 0, extentOf(dc, u"Tuesday").cx, 44}))
        << "widest line, four lines of 11 pixels";
    // On one line the breaks are characters like any other.
    EXPECT_EQ(drawText(dc, text, RECT{0, 0, 200, 40}, DT_SINGLELINE | DT_CALCRECT, &calc), 11);
    EXPECT_EQ(drawText(dc, u"Mon\n", RECT{0, 0, 200, 40}, DT_CALCRECT), 11)
        << "no empty line after a final break";
    EXPECT_EQ(drawText(dc, u"Mon\n\nTue", RECT{0, 0, 200, 40}, DT_CALCRECT), 33) << "an empty line between";

    drawText(dc, text, RECT{0, 0, 200, 40}, 0);
    RECT box = drawnBox(dc);
    EXPECT_EQ(box.top, 2) << "first line's capitals start 2 rows down";
    EXPECT_EQ(box.bottom, 39) << "fourth line clipped at the rectangle's bottom (39 is its last row)";
}

// The expected width is that of the widest listed line, measured without the blanks at the break.
// In "a  b" both blanks go. "Quarterly" in 20 pixels stays whole, so the measured right edge
// passes the width asked for.
TEST_F(DrawText, WordBreakWrapsAtBlanksAndKeepsLongWordsWhole) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"Quarterly budget planning review", 80, {u"Quarterly budget", u"planning review"}},
        {u"Quarterly budget planning review", 45, {u"Quarterly", u"budget", u"planning", u"review"}},
        {u"Quarterly", 20, {u"Quarterly"}},
        {u"a  b", 8, {u"a", u"b"}},
        {u"Team sync\nQuarterly budget", 60, {u"Team sync", u"Quarterly", u"budget"}},
    };
    for (const Case& c : cases) {
        int widest = 0;
        for (const auto& line : c.lines)
            widest = std::max<int>(widest, extentOf(dc, line).cx);
        RECT calc{};
        int height = drawText(dc, c.text, RECT{0, 0, c.width, 40}, DT_WORDBREAK | DT_CALCRECT, &calc);
        EXPECT_EQ(height, 11 * int(c.lines.size()))
            << wce::narrow(reinterpret_cast<const WCHAR*>(c.text.c_str())) << " in " << c.width << " pixels";
        EXPECT_EQ(calc.right, widest) << wce::narrow(reinterpret_cast<const WCHAR*>(c.text.c_str()));
    }
    // At this width the same words take two lines when wrapped, so a height of 11 shows that no
    // wrapping took place.
    RECT calc{};
    EXPECT_EQ(drawText(dc, u"Quarterly budget", RECT{0, 0, 45, 40},
                       DT_SINGLELINE | DT_WORDBREAK | DT_CALCRECT, &calc),
              11)
        << "DT_SINGLELINE wins over DT_WORDBREAK";
}

// The ink box is inclusive: a rectangle ending at 105 and 10 lets ink reach column 104 and row 9.
// Without clipping, the eleventh row of the cell, row 10, shows as well.
TEST_F(DrawText, ClipsToTheRectangleUnlessNoClip) {
    const std::u16string text = u"Quarterly budget planning review with the regional sales tea";
    drawText(dc, text, RECT{0, 0, 105, 10}, DT_SINGLELINE);
    EXPECT_EQ(rectText(drawnBox(dc)), rectText(RECT{0, 2, 104, 9}));
    dc.clear();
    drawText(dc, text, RECT{0, 0, 105, 10}, DT_SINGLELINE | DT_NOCLIP);
    RECT box = drawnBox(dc);
    EXPECT_GT(box.right, 200) << "the text runs on past the rectangle";
    EXPECT_EQ(box.bottom, 10) << "the descenders below the rectangle are drawn";
}

// Windows keeps DrawTextW's mnemonic underline inside the rectangle like the
// text itself; Wine draws it one row below a 10-pixel rectangle. We follow
// Windows: in a taller rectangle the underline shows one row under the
// baseline, in the 10-pixel one it is cut off (see the conformance test).
TEST_F(DrawText, AmpersandUnderlinesTheNextCharacter) {
    // The rectangle is 20 rows high so that the underline in row 10 lies inside it.
    drawText(dc, u"R&D review", RECT{0, 0, 105, 20}, DT_SINGLELINE);
    int widthOfR = extentOf(dc, u"R").cx, widthOfD = extentOf(dc, u"D").cx;
    for (int x = 0; x < 30; ++x) {
        // The underline starts where D starts and stops one column short of D's advance: with an
        // advance of 7 it covers 6 columns. No letter of "RD review" has a descender, so nothing
        // else can put ink in this row.
        uint32_t want = x >= widthOfR && x < widthOfR + widthOfD - 1 ? kInkPixel : kPaper;
        EXPECT_EQ(colourText(dc.pixel(x, 10)), colourText(want)) << "underline row at (" << x << ",10)";
    }
    dc.clear();
    drawText(dc, u"R&D review", RECT{0, 0, 105, 10}, DT_SINGLELINE);
    EXPECT_LT(drawnBox(dc).bottom, 10) << "nothing below a 10-pixel rectangle";

    // A single ampersand takes no width and "&&" measures as one. "&&&x" is therefore one
    // ampersand followed by an underlined x, and the ampersand at the end of "ab&" vanishes.
    // DT_NOPREFIX leaves them all as plain characters, with or without DT_SINGLELINE.
    struct Case {
        std::u16string text;
        UINT flags;
        std::u16string measuredAs;
    } cases[] = {
        {u"R&D review", DT_SINGLELINE, u"RD review"},
        {u"a&&b", DT_SINGLELINE, u"a&b"},
        {u"&&&x", DT_SINGLELINE, u"&x"},
        {u"ab&", DT_SINGLELINE, u"ab"},
        {u"R&D review", DT_SINGLELINE | DT_NOPREFIX, u"R&D review"},
        {u"a&&b", DT_NOPREFIX, u"a&&b"},
    };
    for (const Case& c : cases) {
        RECT calc{};
        drawText(dc, c.text, RECT{0, 0, 200, 20}, c.flags | DT_CALCRECT, &calc);
        EXPECT_EQ(calc.right, extentOf(dc, c.measuredAs).cx)
            << wce::narrow(reinterpret_cast<const WCHAR*>(c.text.c_str())) << " should measure as "
            << wce::narrow(reinterpret_cast<const WCHAR*>(c.measuredAs.c_str()));
    }
    dc.clear();
    drawText(dc, u"R&D", RECT{0, 0, 105, 20}, DT_SINGLELINE | DT_NOPREFIX);
    // D's ink reaches the last column of its advance, so the inclusive right edge plus one equals
    // the full width, ampersand included.
    EXPECT_EQ(drawnBox(dc).right + 1, extentOf(dc, u"R&D").cx)
        << "the ampersand is drawn, nothing underlined";
    EXPECT_EQ(colourText(dc.pixel(widthOfR + 1, 10)), colourText(kPaper));
}

// The a is narrower than the first tab stop, so b starts exactly at 8 average widths, and the
// total is that plus b's own width.
TEST_F(DrawText, ExpandTabsStopsEveryEightAverageCharacters) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.dc(), &tm);
    RECT calc{};
    drawText(dc, u"a\tb", RECT{0, 0, 200, 20}, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, &calc);
    EXPECT_EQ(calc.right, 8 * tm.tmAveCharWidth + extentOf(dc, u"b").cx);
    drawText(dc, u"a\tb", RECT{0, 0, 200, 20}, DT_SINGLELINE | DT_CALCRECT, &calc);
    EXPECT_EQ(calc.right, extentOf(dc, u"a\tb").cx) << "without DT_EXPANDTABS a tab is a character";

    drawText(dc, u"a\tb", RECT{0, 0, 200, 20}, DT_SINGLELINE | DT_EXPANDTABS);
    // In both drawings b is the rightmost ink, so equal right edges mean equal positions; a cannot
    // affect the comparison.
    RECT b = drawnBox(dc);
    dc.clear();
    drawText(dc, u"b", RECT{8 * tm.tmAveCharWidth, 0, 200, 20}, DT_SINGLELINE);
    EXPECT_EQ(drawnBox(dc).right, b.right) << "b lands on the first tab stop";
}

TEST_F(DrawText, CountLimitsTheTextAndOpaqueFillsTheCell) {
    RECT rect{3, 1, 101, 14};
    // A count of 2 takes "De" out of "December". Measuring keeps the left edge and moves the right
    // one to 3 + 7 + 5 = 15.
    EXPECT_EQ(DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u"December"), 2, &rect, DT_CALCRECT), 11);
    EXPECT_EQ(rect.right, 3 + extentOf(dc, u"De").cx);

    SetBkMode(dc.dc(), OPAQUE);
    // A COLORREF holds blue in the high byte and red in the low one, while pixels read back as
    // 0x00RRGGBB, so this colour appears below as 0x00FFFF.
    SetBkColor(dc.dc(), 0x00FFFF00); // RGB(0,255,255)
    rect = RECT{3, 1, 101, 14};
    DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u"De"), -1, &rect, 0);
    // Drawn with the strike's own advances: D is 7 pixels, e 5.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            uint32_t got = dc.pixel(x, y);
            // The cell covers columns 3 to 14 and rows 1 to 11. The background fills only that,
            // not the rest of the rectangle, which runs on to column 100 and row 13. The loops go
            // past the cell on every side to check this.
            bool inCell = x >= 3 && x < 15 && y >= 1 && y < 12;
            if (inCell)
                EXPECT_TRUE(got == 0x00FFFF || got == kInkPixel)
                    << "cell (" << x << "," << y << ") is " << colourText(got);
            else
                EXPECT_EQ(colourText(got), colourText(kPaper))
                    << "outside the cell at (" << x << "," << y << ")";
        }
}

TEST_F(DrawText, RefusesBadArgumentsAndHonoursFaults) {
    RECT rect{0, 0, 100, 20};
    // Cleared first, so that the code read afterwards must come from this call and not from an
    // earlier one.
    SetLastError(0);
    EXPECT_EQ(
        DrawTextW(reinterpret_cast<HDC>(uintptr_t{0x4242}), reinterpret_cast<LPCWSTR>(u"x"), -1, &rect, 0),
        0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u"x"), -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(dc.dc(), nullptr, 3, &rect, 0), 0);
    // Right and bottom collapse onto left and top; the rectangle's origin stays at (5,5).
    RECT calc{5, 5, 100, 20};
    EXPECT_EQ(DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u""), -1, &calc, DT_CALCRECT), 0);
    EXPECT_EQ(rectText(calc), rectText(RECT{5, 5, 5, 5})) << "an empty text measures nothing";

    std::string error;
    // The fault makes one DrawTextW call fail. The surface must still be blank after it, which
    // also shows that none of the calls above drew anything; the next call then returns the normal
    // line height.
    ASSERT_TRUE(wce::host::armFaults("DrawTextW:1", &error)) << error;
    EXPECT_EQ(DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u"30"), -1, &rect, DT_SINGLELINE), 0);
    EXPECT_EQ(drawnBox(dc).right, -1) << "a failed call draws nothing";
    EXPECT_EQ(DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(u"30"), -1, &rect, DT_SINGLELINE), 11)
        << "only the first call fails";
    // The fault is set through a free function and is not tied to the fixture, so the test has to
    // turn it off itself.
    wce::host::disarmFaults();
}

} // namespace
