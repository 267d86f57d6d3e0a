// DrawTextW, extents and metrics of Tahoma at 9 and 19 pixels against what
// Wine recorded (text.json, text_*.png): 240 x 32 white surface, text colour
// RGB(12,72,118), transparent background.
#include <gtest/gtest.h>

#include <algorithm>

#include "conformance_cases.h"
#include "pixel_report.h"
#include "png_image.h"
#include "text_dc.h"
#include "wce/host.h"
#include "winuser.h"

namespace {

constexpr COLORREF kTextColour = 0x0076480C;
constexpr uint32_t kWhite = 0xFFFFFF;

// Wine recorded each case at 9 and at 19 pixels; the two sizes are
// compared in different ways, so each has its own set of cases.
std::vector<TextCase> casesOfHeight(LONG height) {
    std::vector<TextCase> all = loadTextCases(), some;
    std::copy_if(all.begin(), all.end(), std::back_inserter(some),
                 [height](const TextCase& c) { return c.height == height; });
    return some;
}

class WineText : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override {
        dc.useTahoma(GetParam().height, GetParam().weight);
        ASSERT_TRUE(dc.ready());
        SetTextColor(dc.dc(), kTextColour);
        SetBkMode(dc.dc(), TRANSPARENT);
    }
    int draw(RECT& rect, UINT flags) {
        return DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(GetParam().text.c_str()), -1, &rect, flags);
    }
    // This case's recording in folder.
    PngImage reference(const std::string& folder) {
        PngImage image;
        std::string error;
        EXPECT_TRUE(readPng(folder + "/" + GetParam().png, &image, &error)) << error;
        return image;
    }
    // Draws the case and compares every pixel with the recording, named by
    // label in the report; rows at and below the rectangle's bottom must stay
    // white.
    void expectSamePixels(const PngImage& expected, const std::string& label) {
        const TextCase& c = GetParam();
        ASSERT_EQ(expected.width, 240);
        RECT rect = c.rect;
        draw(rect, c.flags);

        int mismatches = 0;
        std::string report;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 240; ++x) {
                uint32_t want = y >= c.rect.bottom ? kWhite : expected.at(x, y);
                uint32_t got = dc.pixel(x, y);
                if (want == got) continue;
                if (++mismatches <= 12)
                    report += "  (" + std::to_string(x) + "," + std::to_string(y) + ") expected " +
                              colourText(want) + " got " + colourText(got) + "\n";
            }
        EXPECT_EQ(mismatches, 0) << "pixels that differ from " << label << ":\n" << report;
    }
    TextDc dc;
};

TEST_P(WineText, MetricsExtentAndFaceAgree) {
    const TextCase& c = GetParam();
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.tmAscent);
    EXPECT_EQ(tm.tmDescent, c.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading);
    EXPECT_EQ(tm.tmExternalLeading, c.tmExternalLeading);
    EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, c.tmWeight);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);

    SIZE size{};
    ASSERT_TRUE(
        GetTextExtentPoint32W(dc.dc(), reinterpret_cast<LPCWSTR>(c.text.c_str()), int(c.text.size()), &size));
    EXPECT_EQ(size.cx, c.extent.cx) << "width of the raw text, ampersands included";
    EXPECT_EQ(size.cy, c.extent.cy);

    WCHAR face[LF_FACESIZE] = {};
    EXPECT_EQ(GetTextFaceW(dc.dc(), LF_FACESIZE, face), c.faceReturn);
    EXPECT_EQ(wce::narrow(face), c.face);
}

TEST_P(WineText, DrawTextReturnsTheHeightAndCalcRectMeasures) {
    const TextCase& c = GetParam();
    RECT calc = c.rect;
    EXPECT_EQ(draw(calc, c.flags | DT_CALCRECT), c.calcReturn);
    EXPECT_EQ(rectText(calc), rectText(c.calcRect));
    EXPECT_EQ(inkBox(dc, 240, 32, kWhite).right, -1) << "DT_CALCRECT must draw nothing";

    RECT rect = c.rect;
    EXPECT_EQ(draw(rect, c.flags), c.drawReturn);
    EXPECT_EQ(rectText(rect), rectText(c.rectAfterDraw));
}

// At 9 pixels the fonts draw from their bitmap strikes, so the text can be
// pixel-identical. One deliberate difference: Wine draws the mnemonic
// underline one row below the rectangle (y = 10 for a rectangle ending at
// 10); Windows' DrawTextW keeps all its drawing inside the rectangle, and so
// do we, so rows at and below the rectangle's bottom must stay white here.
class WineText9 : public WineText {};
TEST_P(WineText9, TextIsPixelIdentical) { expectSamePixels(reference(WCE_CONFORMANCE_DIR), GetParam().png); }

// At 19 pixels the fonts draw from their outlines. text_*.png were recorded
// anti-aliased, which hints the outlines differently (advances included), so
// the comparison is with the same cases recorded under Wine 8.0 without font
// smoothing (aliased/, drawn as the README describes with lfQuality
// NONANTIALIASED_QUALITY): one bit per pixel with the monochrome hinting, as
// Windows draws unsmoothed text. Rows at and below the rectangle's bottom stay
// white for the reason given above.
class WineText19 : public WineText {};
TEST_P(WineText19, TextIsPixelIdenticalToTheUnsmoothedRecording) {
    expectSamePixels(reference(WCE_SOURCE_DIR "/tests/platform/text/aliased"), "aliased/" + GetParam().png);
}

auto caseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Tahoma, WineText, ::testing::ValuesIn(loadTextCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Tahoma, WineText9, ::testing::ValuesIn(casesOfHeight(-9)), caseName);
INSTANTIATE_TEST_SUITE_P(Tahoma, WineText19, ::testing::ValuesIn(casesOfHeight(-19)), caseName);

} // namespace
