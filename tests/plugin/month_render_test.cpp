// The month blocks as the user sees them: marks, today's marker and day
// numbers read back as pixels of the painted surface, and the cell dates the
// taps rely on.
#include <gtest/gtest.h>

#include <chrono>

#include "render/month_frame.h"
#include "render/month_grid.h"
#include "render_fixture.h"

namespace {

using namespace rendertest;
namespace chr = std::chrono;

constexpr int leftGridX = 25, rightGridX = 135, gridY = 14;

int keyOf(chr::year_month_day date) {
    return (int(date.year()) * 100 + int(unsigned(date.month()))) * 100 + int(unsigned(date.day()));
}

// Cell index of a day of November 2008 in an en-US (Sunday-first) grid: the
// 1st is a Saturday, in the last column of the first row.
int novemberCell(int day) { return 5 + day; }

bool isCellColour(uint32_t rgb) {
    for (uint32_t cell : Colours::cells)
        if (rgb == cell) return true;
    return false;
}

struct MarkCase {
    int lowLimit, highLimit;
    int starts; // appointments starting on the 20th
    uint32_t expected;
};

class MarkColour : public RenderTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkColour, FollowsTheStartCountAgainstTheLimits) {
    const MarkCase c = GetParam();
    itemSettings.LowLimit = c.lowLimit;
    itemSettings.HighLimit = c.highLimit;
    setStarts(item->thisMonthStartDays, std::vector<int>(size_t(c.starts), 20));
    auto shot = paint();
    CellOrigin cell = cellOrigin(leftGridX, gridY, novemberCell(20));
    if (c.expected == 0) {
        EXPECT_TRUE(isCellColour(shot->at(cell.x + 2, cell.y)))
            << "unmarked, shows " << hex(shot->at(cell.x + 2, cell.y));
        return;
    }
    // The mark's top-left pixel, and its left column down to the last row of the mark.
    EXPECT_TRUE(pixelIs(*shot, cell.x + 2, cell.y, c.expected));
    EXPECT_FALSE(isCellColour(shot->at(cell.x + 2, cell.y + 9))) << "mark reaches row cy + 9";
    EXPECT_TRUE(pixelIs(*shot, cell.x + 1, cell.y, Colours::gridLine))
        << "left of the mark, the grid line stays";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MarkColour,
    ::testing::Values(MarkCase{2, 3, 0, 0}, MarkCase{2, 3, 1, Colours::markLow},
                      MarkCase{2, 3, 2, Colours::markMid}, MarkCase{2, 3, 3, Colours::markHigh},
                      MarkCase{2, 3, 7, Colours::markHigh}, MarkCase{4, 6, 3, Colours::markLow},
                      MarkCase{4, 6, 4, Colours::markMid}, MarkCase{4, 6, 5, Colours::markMid},
                      MarkCase{4, 6, 6, Colours::markHigh}, MarkCase{1, 1, 1, Colours::markHigh}));

struct TodayCase {
    int starts; // on today, the 5th
    uint32_t border, borderEnd, fill;
};

class TodayMarker : public RenderTest, public ::testing::WithParamInterface<TodayCase> {};

TEST_P(TodayMarker, IsBorderedInTheDaysClassAndCarriesNoMark) {
    const TodayCase c = GetParam();
    setStarts(item->thisMonthStartDays, std::vector<int>(size_t(c.starts), 5));
    auto shot = paint();
    CellOrigin cell = cellOrigin(leftGridX, gridY, novemberCell(5));
    // The border one pixel around the mark's place, over the grid lines.
    EXPECT_TRUE(pixelIs(*shot, cell.x + 1, cell.y - 1, c.border));
    EXPECT_TRUE(pixelIs(*shot, cell.x + 15, cell.y + 10, c.borderEnd));
    // Inside, the marker's own fill: a frequency mark would start with another colour.
    EXPECT_TRUE(pixelIs(*shot, cell.x + 2, cell.y, c.fill));
}

INSTANTIATE_TEST_SUITE_P(Classes, TodayMarker,
                         ::testing::Values(TodayCase{0, Colours::todayNoneBorder, 0x0B446F,
                                                     Colours::todayNone},
                                           TodayCase{1, Colours::todayBorder, 0x002F66, Colours::todayLow},
                                           TodayCase{2, Colours::todayBorder, 0x002F66, Colours::todayMid},
                                           TodayCase{3, Colours::todayBorder, 0x002F66, Colours::todayHigh}));

TEST_F(RenderTest, AdjacentMonthDaysAreNeverMarked) {
    // The last of November: the right block's first cell is the 30th too.
    setNow(2008, 11, 30);
    setStarts(item->thisMonthStartDays, {26, 27, 28, 29, 30, 30, 30, -1, -1});
    setStarts(item->nextMonthStartDays, {1, 2, 26, 27, 28, 29, 30, 30, 30, 31});
    auto shot = paint();
    // Left block: October 26-31 lead, December 1-6 follow.
    for (int index : {0, 1, 2, 3, 4, 5, 36, 37, 38, 39, 40, 41}) {
        CellOrigin cell = cellOrigin(leftGridX, gridY, index);
        EXPECT_TRUE(isCellColour(shot->at(cell.x + 2, cell.y)))
            << "left cell " << index << " at (" << cell.x + 2 << ", " << cell.y << ") shows "
            << hex(shot->at(cell.x + 2, cell.y));
    }
    // Right block (December 2008, 1st on a Monday): November 30 leads, January 1-10 follow.
    for (int index : {0, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41}) {
        CellOrigin cell = cellOrigin(rightGridX, gridY, index);
        EXPECT_TRUE(isCellColour(shot->at(cell.x + 2, cell.y)))
            << "right cell " << index << " at (" << cell.x + 2 << ", " << cell.y << ") shows "
            << hex(shot->at(cell.x + 2, cell.y));
        EXPECT_FALSE(shot->at(cell.x + 1, cell.y - 1) == Colours::todayBorder) << "right cell " << index;
    }
    // December's own days are marked, and today is highlighted in the left block only.
    CellOrigin second = cellOrigin(rightGridX, gridY, 2);
    EXPECT_TRUE(pixelIs(*shot, second.x + 2, second.y, Colours::markLow));
    CellOrigin today = cellOrigin(leftGridX, gridY, novemberCell(30));
    EXPECT_TRUE(pixelIs(*shot, today.x + 1, today.y - 1, Colours::todayBorder));
    EXPECT_TRUE(pixelIs(*shot, today.x + 2, today.y, Colours::todayHigh));
}

TEST_F(RenderTest, DayNumbersTakeTheirMonthsColour) {
    auto shot = paint();
    struct Cell {
        int index;
        uint32_t colour, other;
    };
    // October 26, November 1, November 30, December 1 in the left block.
    for (Cell c : {Cell{0, Colours::otherMonthText, Colours::monthText},
                   Cell{6, Colours::monthText, Colours::otherMonthText},
                   Cell{35, Colours::monthText, Colours::otherMonthText},
                   Cell{36, Colours::otherMonthText, Colours::monthText}}) {
        CellOrigin cell = cellOrigin(leftGridX, gridY, c.index);
        EXPECT_GT(countColour(*shot, cell.x + 4, cell.y, cell.x + 15, cell.y + 10, c.colour), 5)
            << "cell " << c.index << " has ink of " << hex(c.colour);
        EXPECT_EQ(countColour(*shot, cell.x + 1, cell.y, cell.x + 14, cell.y + 11, c.other), 0)
            << "cell " << c.index << " has no ink of " << hex(c.other);
    }
}

struct FirstCellCase {
    const char* locale;
    int year, month;
    int leading; // cells of the previous month
};

class FirstCell : public RenderTest, public ::testing::WithParamInterface<FirstCellCase> {};

TEST_P(FirstCell, FollowsTheLocalesFirstWeekdayAndTheCellsRunDayByDay) {
    const FirstCellCase c = GetParam();
    setLocale(c.locale);
    Surface surface(240, 85, background);
    DateValue first;
    first.setDateTime(c.year, c.month, 1, 0, 0, 0);
    IntArray starts, cells;
    cells.append(1); // refilled, not appended to
    drawMonthGrid(item.get(), surface.dc, first, leftGridX, gridY, starts, cells);

    ASSERT_EQ(cells.count, 42u);
    chr::sys_days day = chr::sys_days(chr::year(c.year) / c.month / 1) - chr::days(c.leading);
    for (uint32_t i = 0; i < cells.count; ++i, day += chr::days(1))
        ASSERT_EQ(cells[i], keyOf(chr::year_month_day(day))) << "cell " << i;
}

// December 2008 starts on a Monday, February 2009 on a Sunday; de-DE weeks
// start on Monday, en-US weeks on Sunday.
INSTANTIATE_TEST_SUITE_P(Locales, FirstCell,
                         ::testing::Values(FirstCellCase{"de-DE", 2008, 12, 0},
                                           FirstCellCase{"de-DE", 2009, 2, 6},
                                           FirstCellCase{"en-US", 2009, 2, 0},
                                           FirstCellCase{"en-US", 2008, 12, 1},
                                           FirstCellCase{"en-US", 2008, 11, 6}));

TEST_F(RenderTest, DecemberShowsJanuaryOfTheNextYearOnTheRight) {
    setNow(2008, 12, 31, 23, 59);
    paint();
    ASSERT_EQ(item->firstGridDates.count, 42u);
    ASSERT_EQ(item->secondGridDates.count, 42u);
    // December 1st 2008 is a Monday, January 1st 2009 a Thursday.
    EXPECT_EQ(item->firstGridDates[0], 20081130);
    EXPECT_EQ(item->firstGridDates[31], 20081231);
    EXPECT_EQ(item->firstGridDates[32], 20090101);
    EXPECT_EQ(item->secondGridDates[0], 20081228);
    EXPECT_EQ(item->secondGridDates[4], 20090101);
    EXPECT_EQ(item->secondGridDates[41], 20090207);
}

TEST_F(RenderTest, TheListViewLeavesTheSecondGridAsTheLastMonthPaintLeftIt) {
    paint();
    std::vector<int> december(item->secondGridDates.data,
                              item->secondGridDates.data + item->secondGridDates.count);
    ASSERT_EQ(december.size(), 42u);
    itemSettings.CalendarView = 1;
    setNow(2009, 3, 2);
    paint();
    EXPECT_EQ(item->firstGridDates[0], 20090301) << "the left block follows the clock";
    EXPECT_EQ(std::vector<int>(item->secondGridDates.data,
                               item->secondGridDates.data + item->secondGridDates.count),
              december);
}

TEST_F(RenderTest, APaintLeavesNoDrawingObjectAndPutsTheFontBack) {
    setStarts(item->thisMonthStartDays, {3, 3, 5, 8, 8, 8});
    Surface surface(240, 85, background);
    HGDIOBJ fontBefore = GetCurrentObject(surface.dc, OBJ_FONT);
    for (int view : {0, 1}) {
        itemSettings.CalendarView = view;
        std::set<uint64_t> before = liveIds();
        paintContent(item.get(), surface.dc);
        EXPECT_EQ(liveSince(before), "") << "view " << view;
        EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_FONT), fontBefore) << "view " << view;
    }
}

TEST_F(RenderTest, TheFrameLeavesItsTitleFontTransparentModeAndMonthColour) {
    Surface surface(240, 85, background);
    HGDIOBJ fontBefore = GetCurrentObject(surface.dc, OBJ_FONT);
    DateValue march;
    march.setDateTime(2009, 3, 1, 0, 0, 0);
    HFONT made = drawMonthFrame(item.get(), surface.dc, march, 25, 2);
    HGDIOBJ title = GetCurrentObject(surface.dc, OBJ_FONT);
    ASSERT_NE(title, fontBefore);
    EXPECT_EQ(title, made) << "the font handed back is not the one selected";
    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(title, sizeof font, &font), int(sizeof font));
    EXPECT_EQ(font.lfHeight, -9);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma");
    EXPECT_EQ(GetBkMode(surface.dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(surface.dc), ItemColours::monthText);
    SelectObject(surface.dc, fontBefore);
    DeleteObject(title);
}

} // namespace
