/*
 * Checks lines, rectangles, frames and focus rectangles pixel by pixel. Every test draws on a
 * small Canvas with a selected pen or brush and looks at the pixels on both sides of each edge,
 * because lines leave out their end point and rectangles their right and bottom edges. The dashed
 * pen is compared as run lengths taken by runsOf and also as a whole picture.
 */
#include "gdi_test_support.h"

using namespace gditest;

namespace {

// Run-length encodes one row as [lit, length] pairs, matching the recorded JSON: white, white,
// black gives [[1, 2], [0, 1]]. Any colour other than pure white counts as unlit.
nlohmann::json runsOf(const Canvas& canvas, int y) {
    nlohmann::json runs = nlohmann::json::array();
    for (int x = 0; x < canvas.width; ++x) {
        int lit = canvas.at(x, y) == 0xFFFFFF ? 1 : 0;
        // The empty test must come first, since back() needs an element.
        if (runs.empty() || runs.back()[0] != lit) runs.push_back({lit, 0});
        runs.back()[1] = int(runs.back()[1]) + 1;
    }
    return runs;
}

// The separator of the appointment list: a white cosmetic PS_DASH pen on
// black, in the three recorded DC states; the opaque states fill the gaps
// with the background colour.
TEST(GdiDashPen, MatchesTheRecordedRunsInEveryDcState) {
    nlohmann::json states = conformance("gdi.json")["dash_pen"];
    ASSERT_EQ(states.size(), 3u);
    for (int state = 0; state < 3; ++state) {
        Canvas canvas(256, 10, 0);
        // State 0 keeps the defaults of a new DC, opaque with a white background, so its gaps come
        // out white. State 1 leaves the black canvas showing, and state 2 paints the gaps black.
        if (state == 1) SetBkMode(canvas.dc, TRANSPARENT);
        if (state == 2) {
            SetBkMode(canvas.dc, TRANSPARENT);
            SetBkMode(canvas.dc, OPAQUE);
            SetBkColor(canvas.dc, RGB(0, 0, 0));
        }
        HPEN pen = CreatePen(PS_DASH, 0, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        EXPECT_TRUE(MoveToEx(canvas.dc, 0, 5, nullptr));
        // The end point is left out, so the line covers x 0..239, and 240..255 stay black in the
        // recorded runs.
        EXPECT_TRUE(LineTo(canvas.dc, 240, 5));
        EXPECT_TRUE(MoveToEx(canvas.dc, 135, 2, nullptr));
        EXPECT_TRUE(LineTo(canvas.dc, 240, 2));
        const nlohmann::json& expected = states[state];
        EXPECT_EQ(runsOf(canvas, 5), expected["row5_from_0_to_240"]["runs_[lit,len]_x0..255"])
            << expected["state"];
        EXPECT_EQ(runsOf(canvas, 2), expected["row2_from_135_to_240"]["runs_[lit,len]_x0..255"])
            << expected["state"];
        EXPECT_TRUE(matchesPicture(canvas, readPng("gdi_dash_" + std::to_string(state) + ".png")))
            << expected["state"];
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
    }
}

TEST(GdiLines, SolidPenPolylineAndCurrentPosition) {
    Canvas canvas(10, 10, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0xFF, 0));
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    POINT previous{-1, -1};
    MoveToEx(canvas.dc, 1, 1, nullptr);
    // Reports the position set by the first move, (1, 1), and makes (2, 2) the start of the next
    // LineTo.
    MoveToEx(canvas.dc, 2, 2, &previous);
    EXPECT_EQ(previous.x, 1);
    EXPECT_EQ(previous.y, 1);
    LineTo(canvas.dc, 2, 6);
    for (int y = 2; y < 6; ++y)
        EXPECT_TRUE(pixelIs(canvas, 2, y, 0x00FF00));
    EXPECT_TRUE(pixelIs(canvas, 2, 6, 0)) << "the end point is not drawn";
    const POINT points[] = {{5, 0}, {9, 0}, {9, 4}};
    // The first segment stops before (9, 0), but the second starts there and draws it. Only the
    // last point, (9, 4), stays unpainted.
    EXPECT_TRUE(Polyline(canvas.dc, points, 3));
    EXPECT_TRUE(pixelIs(canvas, 9, 0, 0x00FF00));
    EXPECT_TRUE(pixelIs(canvas, 9, 3, 0x00FF00));
    EXPECT_TRUE(pixelIs(canvas, 9, 4, 0));
    // One point makes no segment, so the call fails.
    EXPECT_FALSE(Polyline(canvas.dc, points, 1));
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    // Polyline left the current position at (2, 6), so this line would run through (4, 7) if the
    // pen drew: at x = 4 it is at y = 6 + 2 * 3/5 = 7.2.
    LineTo(canvas.dc, 7, 9);
    EXPECT_TRUE(pixelIs(canvas, 4, 7, 0)) << "the null pen draws nothing";
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
}

TEST(GdiRectangle, PenOutlineAndBrushInside) {
    Canvas canvas(8, 8, 0x123456);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xFF));
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    // Covers x and y 1..4: the default black pen takes the outer ring and the brush the 2x2
    // inside, 2..3.
    EXPECT_TRUE(Rectangle(canvas.dc, 1, 1, 5, 5));
    EXPECT_TRUE(pixelIs(canvas, 1, 1, 0));
    EXPECT_TRUE(pixelIs(canvas, 4, 4, 0));
    EXPECT_TRUE(pixelIs(canvas, 4, 2, 0));
    EXPECT_TRUE(pixelIs(canvas, 2, 2, 0x0000FF));
    EXPECT_TRUE(pixelIs(canvas, 3, 3, 0x0000FF));
    EXPECT_TRUE(pixelIs(canvas, 5, 5, 0x123456)) << "right and bottom edges are outside";
    HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    // With the null pen the brush covers one pixel less each way.
    EXPECT_TRUE(Rectangle(canvas.dc, 5, 5, 8, 8));
    EXPECT_TRUE(pixelIs(canvas, 5, 5, 0x0000FF));
    EXPECT_TRUE(pixelIs(canvas, 6, 6, 0x0000FF));
    // The rectangle spans 5..7, and its last row and column keep the canvas colour.
    EXPECT_TRUE(pixelIs(canvas, 7, 7, 0x123456));
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(brush);
}

TEST(GdiRectangle, FillFrameAndFocus) {
    Canvas canvas(6, 6, 0);
    RECT r{1, 1, 5, 5};
    HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
    // The frame is one pixel wide on the inside of r, so it touches 1 and 4 while 2..3 stay black.
    EXPECT_EQ(FrameRect(canvas.dc, &r, red), 1);
    EXPECT_TRUE(pixelIs(canvas, 1, 1, 0xFF0000));
    EXPECT_TRUE(pixelIs(canvas, 4, 4, 0xFF0000));
    EXPECT_TRUE(pixelIs(canvas, 2, 2, 0));
    // A system colour index + 1 names its brush, as window classes use it.
    EXPECT_EQ(FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1))), 1);
    EXPECT_TRUE(pixelIs(canvas, 2, 2, 0xF5F5F5));
    EXPECT_EQ(FillRect(canvas.dc, nullptr, red), 0);
    RECT focus{0, 0, 6, 6};
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &focus));
    // The focus rectangle inverts every other border pixel: (0, 0) turns from black to white and
    // (1, 0) is skipped. Inverting again restores the old pixels.
    EXPECT_TRUE(pixelIs(canvas, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(pixelIs(canvas, 1, 0, 0));
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &focus));
    EXPECT_TRUE(pixelIs(canvas, 0, 0, 0)) << "a second focus rectangle removes the first";
    DeleteObject(red);
}

} // namespace
