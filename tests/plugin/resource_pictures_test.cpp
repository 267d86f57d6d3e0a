// The library's bitmaps read back pixel by pixel, each against what its
// picture is meant to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "render_fixture.h"
#include "resources/resource.h"

namespace {

using namespace rendertest;

class ResourcePictures : public RenderTest {
protected:
    // The bitmap copied into a surface of its own size.
    std::unique_ptr<Surface> load(int id, int width, int height) {
        auto surface = std::make_unique<Surface>(width, height, 0x000000);
        auto bitmap = static_cast<HBITMAP>(
            LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        // A non-fatal check, because gtest's ASSERT macros can be used only in functions that
        // return void.
        EXPECT_NE(bitmap, nullptr) << "bitmap " << id;
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        // The load above passes 0 x 0 without LR_DEFAULTSIZE, so the bitmap keeps the size stored
        // in the resource and this comparison sees its real dimensions.
        EXPECT_EQ(info.bmWidth, width) << "bitmap " << id;
        EXPECT_EQ(info.bmHeight, height) << "bitmap " << id;
        HDC memory = CreateCompatibleDC(surface->dc);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(surface->dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap
        // that is still selected.
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(bitmap);
        return surface;
    }
};

// For 0xRRGGBB, shift 0 gives blue, 8 green and 16 red: channel(0xF8A746, 8) is 0xA7.
int channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

// Every colour of the shading lies between its two ends, channel by channel,
// moving monotonically from the one to the other.
bool between(uint32_t from, uint32_t value, uint32_t to) {
    // Both ends count as inside, and min and max let a channel rise or fall. From 0xFFE62E to
    // 0xEACD00, blue may be anything from 0x00 to 0x2E; where the two ends agree in a channel,
    // only that value passes.
    for (int shift : {0, 8, 16}) {
        int a = channel(from, shift), v = channel(value, shift), b = channel(to, shift);
        if (v < std::min(a, b) || v > std::max(a, b)) return false;
    }
    return true;
}

// A diagonal shading over [x0, x0 + w) x [y0, y0 + h), `from` at the top-left
// pixel and `to` at the bottom-right: each anti-diagonal one colour, each step
// along x or y no further from `to`. `inside` picks the pixels that belong to it.
void expectDiagonalShading(const Surface& s, int x0, int y0, int w, int h, uint32_t from, uint32_t to,
                           const std::function<bool(int, int)>& inside, const std::string& what) {
    // The two corners are checked without asking `inside`, so a caller's region has to contain
    // them.
    EXPECT_TRUE(pixelIs(s, x0, y0, from)) << what << " top-left";
    EXPECT_TRUE(pixelIs(s, x0 + w - 1, y0 + h - 1, to)) << what << " bottom-right";
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (!inside(x, y)) continue;
            // A failed ASSERT leaves only this function, so one wrong picture reports its first
            // bad pixel and the calling test goes on.
            ASSERT_TRUE(between(from, s.at(x, y), to))
                << what << " (" << x << ", " << y << ") " << hex(s.at(x, y));
            if (x + 1 < x0 + w && inside(x + 1, y)) {
                // The neighbour must lie between this pixel and `to`, not merely between the two
                // ends; that is what rules out a step back towards `from`.
                ASSERT_TRUE(between(s.at(x, y), s.at(x + 1, y), to))
                    << what << " (" << x + 1 << ", " << y << ")";
            }
            if (y + 1 < y0 + h && inside(x, y + 1)) {
                ASSERT_TRUE(between(s.at(x, y), s.at(x, y + 1), to))
                    << what << " (" << x << ", " << y + 1 << ")";
            }
            // The pixel up and to the right has the same x + y, so it is on the same
            // anti-diagonal. Comparing such pairs one after another makes the whole line one
            // colour, as far as `inside` keeps it connected.
            if (x + 1 < x0 + w && y > y0 && inside(x + 1, y - 1)) {
                ASSERT_EQ(hex(s.at(x + 1, y - 1)), hex(s.at(x, y)))
                    << what << " anti-diagonal at (" << x << ", " << y << ")";
            }
        }
}

TEST_F(ResourcePictures, MonthBackground) {
    auto s = load(IDB_MONTH, 101, 79);
    auto onBorder = [](int x, int y) { return x == 0 || y == 0 || x == 100 || y == 78; };
    expectDiagonalShading(*s, 0, 0, 101, 79, 0x3F7DA5, 0x00416C, onBorder, "border");

    // Lines every 14 pixels across and 11 down divide the picture into seven columns and six rows,
    // the same pitch that cellOrigin uses.
    const std::set<int> lineRows = {22, 33, 44, 55, 66}, lineColumns = {15, 29, 43, 57, 71, 85};
    std::set<uint32_t> lowerLeftColumns, lowerRightColumns;
    for (int y = 1; y < 78; ++y)
        for (int x = 1; x < 100; ++x) {
            uint32_t at = s->at(x, y);
            // The title band is tested before the grid lines, so the column lines start below row
            // 11 and do not cross it.
            if (y <= 10) {
                ASSERT_TRUE(pixelIs(*s, x, y, 0xE1E1E1)) << "title band";
            } else if (y == 11) {
                ASSERT_TRUE(pixelIs(*s, x, y, 0xDBDBDB)) << "line under the title band";
            } else if (lineRows.count(y) || lineColumns.count(x)) {
                ASSERT_TRUE(pixelIs(*s, x, y, 0xD9D8D9)) << "grid line";
            } else {
                // The diagonal runs from the cells' upper right (99, 12) to their
                // lower left (1, 77); a pixel's side of it, by more than a pixel:
                double side = double(x - 1) * 65 + double(y - 12) * 98 - 98.0 * 65;
                // Dividing by the diagonal's length turns `side` into pixels, negative towards the
                // upper left. The cell corner (1, 12) gives -6370 / 117.6, about -54, (99, 77)
                // gives about +54, and (99, 12) on the diagonal gives 0.
                double distance = side / std::hypot(65.0, 98.0);
                // Column 71 is a grid line, so this selects the last two of the seven columns,
                // which have a darker pair of shades.
                const bool rightColumns = x >= 72;
                const uint32_t light = rightColumns ? 0xD5D5D5 : 0xEEEEEE;
                // Pixels within one pixel of the diagonal match neither branch, which leaves their
                // blend of the two shades open.
                if (distance < -1) {
                    ASSERT_TRUE(pixelIs(*s, x, y, light)) << "cell above the diagonal";
                } else if (distance > 1) {
                    // The darker shade is not fixed here, only compared with the light one by its
                    // blue channel. The sets collect what was found, and their size after the loop
                    // shows whether each side used a single colour.
                    ASSERT_LT(channel(at, 0), channel(light, 0))
                        << "cell below the diagonal at (" << x << ", " << y << ") is " << hex(at)
                        << ", darker than " << hex(light);
                    (rightColumns ? lowerRightColumns : lowerLeftColumns).insert(at);
                }
            }
        }
    EXPECT_EQ(lowerLeftColumns.size(), 1u) << "one shade below the diagonal";
    EXPECT_EQ(lowerRightColumns.size(), 1u) << "one shade below the diagonal, right-hand columns";
    // These samples tie the collected shades to places. For (5, 76), side is 4 * 65 + 64 * 98 -
    // 6370 = 162, a distance of about 1.4, just far enough below the diagonal to count.
    EXPECT_TRUE(pixelIs(*s, 5, 76, *lowerLeftColumns.begin())) << "lower left cell";
    EXPECT_TRUE(pixelIs(*s, 2, 13, 0xEEEEEE)) << "upper left cell";
    EXPECT_TRUE(pixelIs(*s, 98, 21, *lowerRightColumns.begin())) << "upper right, just below the diagonal";
}

struct MarkPicture {
    int id;
    uint32_t from, to;
};

TEST_F(ResourcePictures, FrequencyMarks) {
    for (MarkPicture m :
         {MarkPicture{IDB_MARK_LOW, 0xFFE62E, 0xEACD00}, MarkPicture{IDB_MARK_MID, 0xF8A746, 0xE3881B},
          MarkPicture{IDB_MARK_HIGH, 0xF05B45, 0xDA321A}}) {
        auto s = load(m.id, 13, 10);
        // A mark has no border, so the shading covers all 13 x 10 pixels and `inside` accepts each
        // of them.
        expectDiagonalShading(
            *s, 0, 0, 13, 10, m.from, m.to, [](int, int) { return true; }, "mark " + std::to_string(m.id));
    }
}

// A marker has two independent shadings, one for its one-pixel frame and one for the area within.
struct TodayPicture {
    int id;
    uint32_t borderFrom, borderTo, from, to;
};

TEST_F(ResourcePictures, TodayMarkers) {
    for (TodayPicture t : {TodayPicture{IDB_TODAY_NONE, 0x447296, 0x0B446F, 0xD7D7D7, 0xC0C0C0},
                           TodayPicture{IDB_TODAY_LOW, 0x3B6392, 0x002F66, 0xFFE739, 0xE7CA00},
                           TodayPicture{IDB_TODAY_MID, 0x3B6392, 0x002F66, 0xF9AC50, 0xE0861A},
                           TodayPicture{IDB_TODAY_HIGH, 0x3B6392, 0x002F66, 0xF1644F, 0xD73219}}) {
        auto s = load(t.id, 15, 12);
        const std::string name = "today marker " + std::to_string(t.id);
        expectDiagonalShading(
            *s, 0, 0, 15, 12, t.borderFrom, t.borderTo,
            [](int x, int y) { return x == 0 || y == 0 || x == 14 || y == 11; }, name + " border");
        // The fill starts at (1, 1) and ends at (13, 10), so its end colours are expected one
        // pixel in from the frame's corners.
        expectDiagonalShading(
            *s, 1, 1, 13, 10, t.from, t.to, [](int, int) { return true; }, name + " fill");
    }
}

} // namespace
