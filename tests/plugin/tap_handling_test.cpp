// Taps on the item with the cell-date lists filled by hand: which cell a
// position hits, which day it opens and what the toggle stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/tap_handling.h"
#include "plugin_log_fixture.h"
#include "shell/calendar_item.h"

namespace {

// For a miss, block and cell are only fillers and are not compared.
struct HitCase {
    unsigned x, y;
    bool hit;
    int block, cell;
};

std::string describe(const GridHit& hit) {
    return hit.hit ? "block " + std::to_string(hit.block) + " cell " + std::to_string(hit.cell) : "no hit";
}

TEST(HitTestGridTest, CellBoundsAreInclusiveAndTheGapsHitNothing) {
    // The edges are tested pixel by pixel. In the left block x 27 and 39 hit column 0, 40 hits
    // nothing and 41 starts column 1; y 22 is still row 0, 23 is a gap and 24 starts row 1. A cell
    // is row times 7 plus column, so (180, 40) in the right block is row 2, column 3, cell 17.
    const HitCase cases[] = {
        {30, 15, true, 0, 0},   {125, 78, true, 0, 41}, {235, 78, true, 1, 41}, {137, 13, true, 1, 0},
        {27, 22, true, 0, 0},   {39, 13, true, 0, 0},   {41, 13, true, 0, 1},   {111, 13, true, 0, 6},
        {30, 24, true, 0, 7},   {30, 55, true, 0, 21},  {30, 57, true, 0, 28},  {30, 67, true, 0, 28},
        {30, 68, true, 0, 28},  {30, 70, true, 0, 35},  {234, 70, true, 1, 41}, {180, 40, true, 1, 17},
        {26, 15, false, 0, 0},  {126, 15, false, 0, 0}, {130, 15, false, 0, 0}, {136, 15, false, 0, 0},
        {236, 15, false, 0, 0}, {40, 15, false, 0, 0},  {150, 15, false, 0, 0}, {110, 15, false, 0, 0},
        {30, 12, false, 0, 0},  {30, 23, false, 0, 0},  {30, 56, false, 0, 0},  {30, 69, false, 0, 0},
        {30, 79, false, 0, 0},  {10, 15, false, 0, 0},  {0, 0, false, 0, 0},    {65535, 65535, false, 0, 0},
    };
    for (const HitCase& c : cases) {
        GridHit hit = hitTestGrid(c.x, c.y);
        GridHit expected;
        expected.hit = c.hit;
        expected.block = c.block;
        expected.cell = c.cell;
        if (c.hit)
            EXPECT_TRUE(hit.hit && hit.block == c.block && hit.cell == c.cell)
                << "(" << c.x << ", " << c.y << "): got " << describe(hit) << ", expected "
                << describe(expected);
        else
            EXPECT_FALSE(hit.hit) << "(" << c.x << ", " << c.y << "): got " << describe(hit)
                                  << ", expected no hit";
    }
}

// Records the parameters of every launch and fails the test if a dialog or message box opens, so
// the tests below need no check of their own for unwanted modals.
class TapTest : public PluginLogFixture {
protected:
    void SetUp() override {
        PluginLogFixture::SetUp();
        wce::host::setEventSink([this](const wce::host::Event& e) {
            if (e.kind == wce::host::Event::Kind::Launch) launches.push_back(e.parameters);
            if (e.kind == wce::host::Event::Kind::MessageBoxOpen ||
                e.kind == wce::host::Event::Kind::DialogOpen)
                ADD_FAILURE() << "no modal expected, got " << (e.caption.empty() ? "a dialog" : e.caption);
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to be gone before the test object is destroyed.
        wce::host::setEventSink(nullptr);
        PluginLogFixture::TearDown();
    }
    // Cell keys counting up from a start, as a month grid lists them.
    static void fill(IntArray& list, int firstKey, int count) {
        // The keys need not be real dates. Starting at 20081000, cell 41 holds 20081041, so the
        // launched date shows directly which cell was hit.
        for (int i = 0; i < count; ++i)
            list.append(firstKey + i);
    }
    static DWORD storedView() {
        HKEY key;
        // 0xDEAD is what comes back when the key cannot be opened, so a missing key is not
        // mistaken for a stored 0 or 1.
        DWORD value = 0xDEAD, size = 4;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, TEXT("SOFTWARE\\TolvaneWorks\\Today"), 0, KEY_ALL_ACCESS,
                          &key) != ERROR_SUCCESS)
            return value;
        RegQueryValueExW(key, TEXT("CalendarView"), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return value;
    }

    std::vector<std::string> launches;
};

TEST_F(TapTest, ACellOpensTheDateItsGridListsAndLogsItsNumber) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    fill(item.firstGridDates, 20081000, 42);
    fill(item.secondGridDates, 20081100, 42);
    // These hit cells 0 and 41 of the left block, then 41 and 17 of the right. The log gives only
    // the cell number, so both blocks write the same line for 41.
    item.onTapUp(0, 30, 15);
    item.onTapUp(0, 125, 78);
    item.onTapUp(0, 235, 78);
    item.onTapUp(0, 180, 40);
    EXPECT_EQ(launches, (std::vector<std::string>{"calendar -vd -d20081000", "calendar -vd -d20081041",
                                                  "calendar -vd -d20081141", "calendar -vd -d20081117"}));
    std::string log = logText();
    for (const char* line :
         {"AM: Item clicked - 0\r\n", "AM: Item clicked - 41\r\n", "AM: Item clicked - 17\r\n"})
        EXPECT_GE(occurrences(log, line), 1u) << "no line '" << line << "' in\n" << log;
    EXPECT_EQ(occurrences(log, "Item clicked"), 4u) << log;
}

TEST_F(TapTest, ACellBeyondItsListOpensTheFallbackDay) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    item.onTapUp(0, 30, 15); // nothing painted yet: both lists empty
    // With 41 keys the last valid index is 40. Cell 41 is therefore past the end, while the second
    // list stays empty for the last tap.
    fill(item.firstGridDates, 20081000, 41);
    item.onTapUp(0, 100, 70); // cell 40, the last listed
    item.onTapUp(0, 125, 78); // cell 41
    item.onTapUp(0, 150, 15); // right block, a gap
    item.onTapUp(0, 235, 78);
    EXPECT_EQ(launches, (std::vector<std::string>{"calendar -vd -d20080101", "calendar -vd -d20081040",
                                                  "calendar -vd -d20080101", "calendar -vd -d20080101"}));
}

TEST_F(TapTest, TheListViewsCellsOpenTodayAndItsGapsNothing) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    fill(item.secondGridDates, 20081100, 42);
    // A nonzero view selects the list. The filled second grid would give 20081100 for its first
    // cell, so a launch with 20081105 shows that the grid's dates were not used. The last three
    // taps fall into gaps and must neither launch nor log.
    itemSettings.CalendarView = 7;
    for (auto [x, y] :
         {std::pair{137u, 13u}, {235u, 78u}, {190u, 50u}, {150u, 15u}, {180u, 23u}, {180u, 69u}})
        item.onTapUp(0, x, y);
    EXPECT_EQ(launches, (std::vector<std::string>{"calendar -vd -d20081105", "calendar -vd -d20081105",
                                                  "calendar -vd -d20081105"}));
    EXPECT_EQ(occurrences(logText(), "Item clicked"), 3u);
}

TEST_F(TapTest, TheTodayIconOpensTodayWithinItsHalfOpenRectangle) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    // The first three points lie inside x 2 to 17 and y 20 to 35; the other four are each one
    // pixel beyond a different edge.
    for (auto [x, y] :
         {std::pair{2u, 20u}, {17u, 35u}, {10u, 25u}, {1u, 25u}, {18u, 25u}, {10u, 19u}, {10u, 36u}})
        item.onTapUp(0, x, y);
    EXPECT_EQ(launches, (std::vector<std::string>(3, "calendar -vd -d20081105")));
    EXPECT_EQ(occurrences(logText(), "Item clicked"), 0u) << "the icons are not cells";
}

TEST_F(TapTest, TheToggleFlipsTheViewAndStoresIt) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    // Any nonzero value counts as on, so the first flip turns 7 into 0, not 1. The next two taps
    // use opposite corners of the icon and take the view to 1 and back to 0.
    itemSettings.CalendarView = 7;
    item.onTapUp(0, 10, 45);
    EXPECT_EQ(itemSettings.CalendarView, 0);
    EXPECT_EQ(storedView(), 0u);
    item.onTapUp(0, 2, 40);
    EXPECT_EQ(itemSettings.CalendarView, 1);
    EXPECT_EQ(storedView(), 1u);
    item.onTapUp(0, 17, 55);
    EXPECT_EQ(itemSettings.CalendarView, 0);
    EXPECT_EQ(storedView(), 0u);
    // One pixel beyond each edge; the view must stay at 0 after every tap.
    for (auto [x, y] : {std::pair{18u, 45u}, {10u, 56u}, {10u, 39u}, {1u, 45u}}) {
        item.onTapUp(0, x, y);
        EXPECT_EQ(itemSettings.CalendarView, 0) << "tap beside the toggle icon at (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(TapTest, AFailedLaunchIsQuiet) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("ShellExecuteExW", &error)) << error;
    // The direct call shows the failure as a return value, and the tap after it shows that the
    // item swallows it. Only the launch made after disarming is recorded.
    EXPECT_FALSE(launchCalendar(TEXT("poutlook.exe"), TEXT("calendar -vd -d20081105")));
    item.onTapUp(0, 30, 15);
    wce::host::disarmFaults();
    EXPECT_TRUE(launchCalendar(TEXT("poutlook.exe"), TEXT("calendar -vd -d20081105")));
    EXPECT_EQ(launches, (std::vector<std::string>{"calendar -vd -d20081105"}));
    EXPECT_EQ(itemSettings.CalendarView, 0);
}

} // namespace
