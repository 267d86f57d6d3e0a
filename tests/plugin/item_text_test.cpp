// The item's texts against the Tahoma renderings recorded on Win32 for the
// same strings, rectangles and flags (text_*.png, drawn at 9 pixels in
// RGB(12,72,118) on white). The item draws on its own backgrounds and in its
// own colours, so the two are compared as ink: which pixels of the rectangle
// carry the text colour.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace {

using namespace rendertest;

constexpr uint32_t referenceInk = 0x0C4876;
constexpr uint32_t white = 0xFFFFFF;

struct TextPlace {
    const char* reference; // file under the conformance folder
    RECT recorded;         // the rectangle the reference was drawn into
    int dx, dy;            // where that rectangle lies in the item
    uint32_t ink;          // the colour the item draws this text in
    int skipRow = -1;      // an item row that also carries something else
};

::testing::AssertionResult sameInk(const Surface& item, const TextPlace& place) {
    gditest::Picture expected = gditest::readPng(place.reference);
    if (expected.width == 0) return ::testing::AssertionFailure() << "cannot read " << place.reference;
    int differences = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    const RECT& r = place.recorded;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int ix = x + place.dx, iy = y + place.dy;
            if (iy == place.skipRow || ix >= item.width || iy >= item.height) continue;
            bool want = expected.at(x, y) != white;
            bool got = item.at(ix, iy) == place.ink;
            if (want != got && ++differences <= 6)
                result << "item (" << ix << ", " << iy << ") is " << hex(item.at(ix, iy)) << ", expected "
                       << (want ? "ink " + hex(place.ink) : "no ink") << "; ";
        }
    if (differences == 0) return ::testing::AssertionSuccess();
    return result << differences << " pixels differ from " << place.reference;
}

TEST_F(RenderTest, DayNumbersAndTitlesMatchTheRecordedRenderings) {
    // November 2008, en-US: the 5th is today (cell 10), the 28th cell 33, the
    // 30th cell 35; December is the right block's title.
    auto shot = paint();
    const RECT number{4, 0, 15, 10};
    struct Cell {
        const char* reference;
        int index;
    };
    for (Cell c : {Cell{"text_a_5_h9_regular.png", 10}, Cell{"text_a_28_h9_regular.png", 33},
                   Cell{"text_a_30_h9_regular.png", 35}}) {
        CellOrigin origin = cellOrigin(25, 14, c.index);
        EXPECT_TRUE(sameInk(*shot, {c.reference, number, origin.x, origin.y, Colours::monthText}));
    }
    // The title rectangle reaches two rows into the first row of cells, where
    // the day numbers of that row are drawn as well; the recorded title has
    // no ink there.
    EXPECT_TRUE(
        sameInk(*shot, {"text_b_December_h9_regular.png", {3, 1, 101, 12}, 135, 2, Colours::monthText}));

    setNow(2008, 9, 10);
    EXPECT_TRUE(
        sameInk(*paint(), {"text_b_September_h9_regular.png", {3, 1, 101, 12}, 25, 2, Colours::monthText}));
    setLocale("de-DE");
    setNow(2009, 2, 10);
    EXPECT_TRUE(
        sameInk(*paint(), {"text_b_Februar_h9_regular.png", {3, 1, 101, 12}, 25, 2, Colours::monthText}));
}

TEST_F(RenderTest, ListLinesMatchTheRecordedRenderings) {
    // The list's lines run from x = 135 to the screen's edge at 240: the
    // recorded 105-pixel rectangle. The recorded "R&D review", "a&&b" and
    // "&&&x" were drawn with mnemonic prefixes; the list draws subjects as
    // they stand, so those have no counterpart here.
    itemSettings.CalendarView = 1;
    itemSettings.Upcoming = 0;
    AppointmentEntry meeting;
    meeting.subject = u"Meeting";
    meeting.start.setDateTime(2008, 11, 5, 10, 0, 0);
    meeting.end.setDateTime(2008, 11, 5, 11, 0, 0);
    meeting.isToday = 1;
    item->outlook.appendEntry(meeting);
    const RECT line{0, 0, 105, 10};
    EXPECT_TRUE(sameInk(*paint(), {"text_c_1000AM_Meeting_h9_regular.png", line, 135, 2, white}));

    // Extended: an all-day appointment today, then tomorrow's with a subject
    // longer than the line.
    item->outlook.clearEntries();
    AppointmentEntry allDay;
    allDay.subject = u"Offsite";
    allDay.start.setDateTime(2008, 11, 5, 0, 0, 0);
    allDay.end.setDateTime(2008, 11, 6, 0, 0, 0);
    allDay.allDay = -1;
    allDay.isToday = 1;
    item->outlook.appendEntry(allDay);
    AppointmentEntry longOne;
    longOne.subject = u"Quarterly budget planning review with the regional sales tea";
    longOne.start.setDateTime(2008, 11, 6, 9, 0, 0);
    longOne.end.setDateTime(2008, 11, 6, 10, 0, 0);
    item->outlook.appendEntry(longOne);
    itemSettings.NotesView = 0;
    auto shot = paint();
    EXPECT_TRUE(sameInk(*shot, {"text_c_All_day_event_h9_regular.png", line, 135, 12, white}));
    // The dashed separator runs along the header's top row.
    EXPECT_TRUE(sameInk(*shot, {"text_c_Tomorrow_h9_bold.png", line, 135, 22, white, 22}));
    EXPECT_TRUE(sameInk(*shot, {"text_c_long60_h9_bold.png", line, 135, 32, white}));
}

} // namespace
