// Fonts from descriptions: sizes, weights, faces, the default font, and the
// measuring calls around them.
#include <gtest/gtest.h>

#include "core/handle_table.h"
#include "text/font_files.h"
#include "text/sized_font.h"
#include "text_ink.h"
#include "wce/host.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// A failed call is reported here, but the test goes on with zeroed metrics.
TEXTMETRICW metricsOf(TextDc& dc) {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc.dc(), &tm));
    return tm;
}

// The buffer starts zeroed, so it is a terminated, empty name if the call writes nothing.
std::string faceOf(TextDc& dc) {
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc.dc(), LF_FACESIZE, face);
    return wce::narrow(face);
}

// A negative height asks for the character height: -19 gives 19, plus 4 of internal leading for a
// cell of 23. A positive 23 asks for that cell and arrives at the same font. Zero means 8 points,
// and 8 * 96 / 72 = 10.67 rounds to 11.
TEST(Font, HeightIsTheCharacterHeightWhenNegativeAndTheCellWhenPositive) {
    struct Case {
        LONG lfHeight;
        LONG em;     // character height: tmHeight - tmInternalLeading
        LONG height; // cell: tmHeight
    } cases[] = {
        {-9, 9, 11},  {-19, 19, 23}, {11, 9, 11},
        {23, 19, 23}, {-11, 11, 13}, {0, 11, 13}, // the default size: 8 points at 96 dpi
    };
    for (const Case& c : cases) {
        // A new DC for each case, so no font carries over from the previous one.
        TextDc dc;
        ASSERT_NE(dc.useTahoma(c.lfHeight), nullptr);
        TEXTMETRICW tm = metricsOf(dc);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmHeight, c.height) << "lfHeight " << c.lfHeight;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << "lfHeight " << c.lfHeight;
    }
}

// The cases on either side of the switch are 500, still regular, and 600, already bold. tmWeight
// reports the weight of the face in use, 400 or 700, not the number asked for; the width of "30"
// shows that the glyphs changed too.
TEST(Font, WeightZeroIsNormalAndFromSemiboldOnTheBoldFace) {
    struct Case {
        LONG lfWeight;
        LONG tmWeight;
        LONG widthOf30; // "30" at 9 pixels: 10 regular, 12 bold (text.json)
    } cases[] = {{0, 400, 10},   {400, 400, 10}, {500, 400, 10},
                 {600, 700, 12}, {700, 700, 12}, {900, 700, 12}};
    for (const Case& c : cases) {
        TextDc dc;
        dc.useTahoma(-9, c.lfWeight);
        EXPECT_EQ(metricsOf(dc).tmWeight, c.tmWeight) << "lfWeight " << c.lfWeight;
        EXPECT_EQ(extentOf(dc, u"30").cx, c.widthOf30) << "lfWeight " << c.lfWeight;
    }
}

// No font is selected here, so the metrics come from the DC's own default. The stock font must
// describe the same choice: -11 is the 11-pixel character height in LOGFONT's negative form.
TEST(Font, WithoutASelectionTheDcUsesTahomaAtEightPoints) {
    TextDc dc;
    ASSERT_TRUE(dc.ready());
    EXPECT_EQ(faceOf(dc), "Tahoma");
    TEXTMETRICW tm = metricsOf(dc);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11) << "8 points at 96 dpi";
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
    LOGFONTW stock{};
    ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof stock, &stock), int(sizeof stock));
    EXPECT_EQ(stock.lfHeight, -11);
    EXPECT_EQ(wce::narrow(stock.lfFaceName), "Tahoma");
}

TEST(Font, OtherFacesComeFromFontconfig) {
    wce::text::FontFile dejavu = wce::text::locateFontFile("DejaVu Sans", false);
    // fontconfig answers with a substitute when a face is missing, so only the returned path tells
    // whether DejaVu Sans is really there.
    if (dejavu.path.find("DejaVuSans") == std::string::npos) GTEST_SKIP() << "DejaVu Sans is not installed";
    TextDc dc;
    dc.useFont(TextDc::face(u"DejaVu Sans", -12));
    EXPECT_EQ(faceOf(dc), "DejaVu Sans");
    EXPECT_EQ(metricsOf(dc).tmHeight - metricsOf(dc).tmInternalLeading, 12);
    // fontconfig always names its best match; Tahoma is only the last resort.
    dc.useFont(TextDc::face(u"No Such Face At All", -12));
    // Which face is substituted depends on the machine, so the test asks only that there is a
    // name.
    EXPECT_FALSE(faceOf(dc).empty());
}

// A face with no bold file is drawn twice, one pixel apart, and every
// character becomes one pixel wider, as GDI simulates bold.
TEST(Font, EmboldeningThickensEachGlyphByOnePixel) {
    // Both fonts are opened from the same regular file, so any difference between their glyphs
    // comes from the emboldening flag and not from a separate bold design.
    wce::text::FontFile regular = wce::text::locateFontFile("Tahoma", false);
    ASSERT_FALSE(regular.path.empty());
    auto plain = wce::text::SizedFont::open(regular, 9, false, 400);
    auto thick = wce::text::SizedFont::open(regular, 9, true, 700);
    ASSERT_TRUE(plain && thick);
    EXPECT_EQ(thick->metrics().weight, 700);
    for (char16_t c : std::u16string(u"0Dl&")) {
        const wce::text::Glyph& a = plain->glyph(c);
        const wce::text::Glyph& b = thick->glyph(c);
        EXPECT_EQ(b.advance, a.advance + 1) << char(c);
        // The sizes are asserted, not just expected, because the loops below index both ink arrays
        // by them.
        ASSERT_EQ(b.width, a.width + 1) << char(c);
        ASSERT_EQ(b.rows, a.rows) << char(c);
        for (int y = 0; y < a.rows; ++y)
            for (int x = 0; x < b.width; ++x) {
                // A bold pixel is set when the regular glyph has ink in the same column or in the
                // one to its left: a row 1 0 0 becomes 1 1 0 0. The bounds matter at both ends:
                // column 0 has no left neighbour, and the added last column has only that
                // neighbour.
                bool left = x < a.width && a.ink[size_t(y) * a.width + x];
                bool right = x > 0 && a.ink[size_t(y) * a.width + x - 1];
                EXPECT_EQ(b.ink[size_t(y) * b.width + x], (left || right) ? 1 : 0)
                    << char(c) << " at (" << x << "," << y << ")";
            }
    }
}

// The limit affects only the fit count. The size always covers all 8 characters, and dx[i] is the
// width of the first i + 1 characters, so D gives 7 and De gives 12.
TEST(Font, ExtentExPointReportsFitAndPartialWidths) {
    TextDc dc;
    dc.useTahoma(-9);
    const std::u16string text = u"December";
    const LPCWSTR p = reinterpret_cast<LPCWSTR>(text.c_str());
    int fit = -1;
    int dx[8] = {};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(dc.dc(), p, 8, 20, &fit, dx, &size));
    EXPECT_EQ(size.cx, 43) << "text.json";
    EXPECT_EQ(size.cy, 11);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dx[i], extentOf(dc, text.substr(0, i + 1)).cx)
            << "partial extent of " << i + 1 << " characters";
    // The expected count is derived from the partial widths just checked: characters fit as long
    // as the running width is at most 20.
    int expectedFit = 0;
    while (expectedFit < 8 && dx[expectedFit] <= 20)
        ++expectedFit;
    EXPECT_EQ(fit, expectedFit);
    // The array of partial widths may be null when only the fit is wanted. With a limit of 0 not
    // even the first character fits.
    ASSERT_TRUE(GetTextExtentExPointW(dc.dc(), p, 8, 0, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);
    ASSERT_TRUE(GetTextExtentExPointW(dc.dc(), p, 8, -1, &fit, nullptr, &size));
    EXPECT_EQ(fit, 8) << "-1: no limit";
    SetLastError(0);
    // -1 is the only negative limit accepted; -2 is refused with an error code.
    EXPECT_FALSE(GetTextExtentExPointW(dc.dc(), p, 8, -2, &fit, nullptr, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(GetTextExtentPoint32W(dc.dc(), p, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 11) << "an empty text is still a line high";
}

TEST(Font, GetTextFaceCountsTheTerminator) {
    TextDc dc;
    dc.useTahoma(-9);
    // "Tahoma" has 6 letters, and the terminator makes 7.
    EXPECT_EQ(GetTextFaceW(dc.dc(), 0, nullptr), 7) << "the size a buffer needs";
    WCHAR small[3] = {u'#', u'#', u'#'};
    // Three places hold two letters and the terminator, and the terminator is counted in the
    // result. The '#' filling would show any place the call left unwritten.
    EXPECT_EQ(GetTextFaceW(dc.dc(), 3, small), 3);
    EXPECT_EQ(wce::narrow(small), "Ta") << "cut to the buffer, terminated";
    // With a buffer given, a count of 0 means no room and returns 0; the size query above needs a
    // null buffer.
    EXPECT_EQ(GetTextFaceW(dc.dc(), 0, small), 0);
}

TEST(Font, HandlesAreCheckedAndReleased) {
    // Counts the font handles now in the table. The test compares with the count taken at its
    // start, since other fonts may already be alive.
    auto liveFonts = [] {
        int n = 0;
        for (const auto& object : wce::HandleTable::instance().live())
            if (object.kind == wce::HandleKind::Font) ++n;
        return n;
    };
    int before = liveFonts();
    LOGFONTW description = TextDc::tahoma(-9, 700);
    HFONT font = CreateFontIndirectW(&description);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(liveFonts(), before + 1);
    LOGFONTW back{};
    // GetObjectW returns the number of bytes written, so a full LOGFONTW gives its own size.
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(liveFonts(), before);
    EXPECT_FALSE(DeleteObject(font)) << "released twice";

    SetLastError(0);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    std::string error;
    // A forced failure must look like a real one to the caller: a null handle.
    ASSERT_TRUE(wce::host::armFaults("CreateFontIndirectW", &error)) << error;
    EXPECT_EQ(CreateFontIndirectW(&description), nullptr);
    wce::host::disarmFaults();

    // This value was not returned by CreateCompatibleDC; each call given it must report failure.
    HDC stale = reinterpret_cast<HDC>(uintptr_t{0x1001});
    SIZE size{};
    TEXTMETRICW tm{};
    EXPECT_FALSE(GetTextExtentPoint32W(stale, reinterpret_cast<LPCWSTR>(u"x"), 1, &size));
    EXPECT_FALSE(GetTextMetricsW(stale, &tm));
    EXPECT_EQ(GetTextFaceW(stale, 0, nullptr), 0);
    EXPECT_FALSE(ExtTextOutW(stale, 0, 0, 0, nullptr, reinterpret_cast<LPCWSTR>(u"x"), 1, nullptr));
}

TEST(ExtTextOut, OpaqueRectangleClippingAndSpacing) {
    TextDc dc;
    dc.useTahoma(-9);
    SetTextColor(dc.dc(), kInk);
    SetBkMode(dc.dc(), TRANSPARENT);
    SetBkColor(dc.dc(), 0x000000FF); // red
    const LPCWSTR text = reinterpret_cast<LPCWSTR>(u"30");

    RECT box{2, 2, 30, 20};
    // With no text, only the rectangle is filled. Its right and bottom edges are exclusive, so
    // (29,19) is the last red pixel.
    ASSERT_TRUE(ExtTextOutW(dc.dc(), 4, 4, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    EXPECT_EQ(colourText(dc.pixel(2, 2)), colourText(0xFF0000)) << "ETO_OPAQUE fills the rectangle at (2,2)";
    EXPECT_EQ(colourText(dc.pixel(29, 19)), colourText(0xFF0000)) << "at (29,19)";
    EXPECT_EQ(colourText(dc.pixel(30, 20)), colourText(kPaper)) << "at (30,20), outside";

    dc.clear();
    ASSERT_TRUE(ExtTextOutW(dc.dc(), 10, 5, 0, nullptr, text, 2, nullptr));
    RECT free = drawnBox(dc);
    EXPECT_EQ(free.top, 5 + 2) << "y is the cell's top: the digits start two rows below it";
    dc.clear();
    // The clip's right edge is exclusive too, so the last ink column is free.left + 2.
    RECT clip{0, 0, free.left + 3, 40};
    ExtTextOutW(dc.dc(), 10, 5, ETO_CLIPPED, &clip, text, 2, nullptr);
    EXPECT_EQ(drawnBox(dc).right, free.left + 2) << "clipped at x " << clip.right;
    dc.clear();
    // The array replaces the font's own advances: the 0 starts 20 pixels after the 3, so the right
    // edge moves by 20 less the normal advance of 3.
    const int spacing[] = {20, 20};
    ExtTextOutW(dc.dc(), 10, 5, 0, nullptr, text, 2, spacing);
    EXPECT_EQ(drawnBox(dc).right, free.right - extentOf(dc, u"3").cx + 20) << "the 0 moved to x + 20";
}

} // namespace
