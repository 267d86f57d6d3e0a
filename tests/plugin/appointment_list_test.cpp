// The appointment list as painted: every line compared, pixel for pixel, with
// the line drawn on its own at the place and in the font and colour it
// should have; the surface is taller than the item so that lines drawn below
// the item show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/platform_error.h"
#include "render/appointment_list.h"
#include "render_fixture.h"

namespace {

using namespace rendertest;

// The left edge of the lines, and the first column that sameList compares.
constexpr int listX = 135;
constexpr int surfaceHeight = 120;
const uint32_t white = 0xFFFFFF; // the device's highlight text colour

// One expected line, drawn in a box ten pixels high that starts at top. Colours are 0xRRGGBB, as
// in the surface's pixels.
struct Line {
    int top;
    std::u16string text;
    bool bold = false;
    uint32_t colour = white;
    bool separator = false; // the dashed line along the top
};

// Builds an appointment of one hour in a fixed month. The fifth counts as today, the day the
// tests' clock stands on.
AppointmentEntry entry(const std::u16string& subject, int day, int hour, int minute, bool allDay = false,
                       double extraSeconds = 0) {
    AppointmentEntry e;
    e.subject = subject;
    e.start.setDateTime(2008, 11, day, hour, minute, 0);
    // A day number counts in days, so seconds are divided by the 86400 in a day. This moves the
    // start and leaves the end alone; an all-day entry overwrites both below.
    e.start.dayNumber += extraSeconds / 86400.0;
    e.end.setDateTime(2008, 11, day, hour + 1, minute, 0);
    if (allDay) {
        e.start.setDateTime(2008, 11, day, 0, 0, 0);
        e.end.setDateTime(2008, 11, day + 1, 0, 0, 0);
    }
    // The flag follows the COM convention in which true is -1.
    e.allDay = allDay ? -1 : 0;
    e.isToday = day == 5;
    return e;
}

class AppointmentListTest : public RenderTest {
protected:
    // Replaces the whole list and keeps the order given, which is also the order the tests expect
    // on the screen.
    void setEntries(const std::vector<AppointmentEntry>& entries) {
        item->outlook.clearEntries();
        for (const auto& e : entries)
            item->outlook.appendEntry(e);
    }
    // Paints the item on a fresh background. Tests set NotesView and Upcoming before the call, and
    // the item itself is kept between paints, so a later paint can show what an earlier one left
    // behind.
    std::unique_ptr<Surface> paintList(int width = 240) {
        itemSettings.CalendarView = 1;
        auto surface = std::make_unique<Surface>(width, surfaceHeight, background);
        paintContent(item.get(), surface->dc);
        return surface;
    }
    // The list area as it should look: the background with each line drawn
    // on its own from its rectangle.
    // Lines end at `right`, the screen's width, or else at the surface's.
    std::unique_ptr<Surface> expectedList(const std::vector<Line>& lines, int width = 240, int dpi = 96,
                                          int right = 0) {
        // Zero stands for "as wide as the surface". A caller passes another value when the screen
        // is narrower than the surface.
        if (right == 0) right = width;
        auto surface = std::make_unique<Surface>(width, surfaceHeight, background);
        for (const Line& line : lines) {
            LOGFONTW description{};
            // A negative height asks for the character height, here 7 points: 7 * 96 / 72 = 9.33
            // rounds to 9, and at 192 dpi 18.67 rounds to 19.
            description.lfHeight = -MulDiv(7, dpi, 72);
            description.lfWeight = line.bold ? FW_BOLD : 0;
            lstrcpyW(description.lfFaceName, u"Tahoma");
            HFONT font = CreateFontIndirectW(&description);
            HGDIOBJ previous = SelectObject(surface->dc, font);
            // Set before the separator too, since an opaque background would fill the gaps between
            // the dashes.
            SetBkMode(surface->dc, TRANSPARENT);
            // The colour is taken apart byte by byte because a COLORREF has red lowest: 0xRRGGBB
            // cannot be passed as it is.
            SetTextColor(surface->dc, RGB(line.colour >> 16, line.colour >> 8 & 0xFF, line.colour & 0xFF));
            if (line.separator) {
                HPEN pen = CreatePen(PS_DASH, 0, RGB(255, 255, 255));
                HGDIOBJ previousPen = SelectObject(surface->dc, pen);
                MoveToEx(surface->dc, listX, line.top, nullptr);
                LineTo(surface->dc, right, line.top);
                SelectObject(surface->dc, previousPen);
                DeleteObject(pen);
            }
            // DrawTextW clips to this rectangle, so whatever of a glyph reaches below ten pixels
            // is cut off.
            RECT area{listX, line.top, right, line.top + 10};
            DrawTextW(surface->dc, line.text.c_str(), int(line.text.size()), &area,
                      DT_SINGLELINE | DT_NOPREFIX);
            // The previous font goes back first, because a GDI object must not be deleted while it
            // is selected into a device context.
            SelectObject(surface->dc, previous);
            DeleteObject(font);
        }
        return surface;
    }
    // Every pixel right of the left month block, and the first few that differ.
    static ::testing::AssertionResult sameList(const Surface& actual, const Surface& expected) {
        // Counts every difference but describes the first six, to keep a failure readable. The
        // size is taken from the actual surface, so the expected one must be at least as large.
        // Rows below the item are compared as well.
        int differences = 0;
        ::testing::AssertionResult result = ::testing::AssertionFailure();
        for (int y = 0; y < actual.height; ++y)
            for (int x = listX; x < actual.width; ++x)
                if (actual.at(x, y) != expected.at(x, y) && ++differences <= 6)
                    result << "(" << x << ", " << y << ") is " << hex(actual.at(x, y)) << ", expected "
                           << hex(expected.at(x, y)) << "; ";
        if (differences == 0) return ::testing::AssertionSuccess();
        return result << differences << " pixels differ";
    }

    // Today 09:00, 10:00, all day and 11:00, tomorrow 08:00; the clock at 10:00.
    void setTheDaysEntries() {
        // The all-day entry stands between timed ones on purpose: the lines must follow this order
        // and not be sorted by start.
        setEntries({entry(u"Standup", 5, 9, 0), entry(u"Review", 5, 10, 0), entry(u"Offsite", 5, 0, 0, true),
                    entry(u"Lunch talk", 5, 11, 0), entry(u"Dentist", 6, 8, 0)});
    }
};

TEST_F(AppointmentListTest, BriefLinesWithAndWithoutUpcomingOnly) {
    setTheDaysEntries();
    itemSettings.NotesView = 1;
    itemSettings.Upcoming = 1;
    // The all-day entry stays although its start, midnight, has passed. The header takes a line of
    // its own, so the first entry of tomorrow moves down to 32.
    EXPECT_TRUE(sameList(*paintList(), *expectedList({{2, u"All day - Offsite"},
                                                      {12, u"11:00 AM - Lunch talk"},
                                                      {22, u"Tomorrow", true, white, true},
                                                      {32, u"8:00 AM - Dentist"}})))
        << "upcoming only hides 09:00 and 10:00 at 10:00";
    itemSettings.Upcoming = 0;
    EXPECT_TRUE(sameList(*paintList(), *expectedList({{2, u"9:00 AM - Standup"},
                                                      {12, u"10:00 AM - Review"},
                                                      {22, u"All day - Offsite"},
                                                      {32, u"11:00 AM - Lunch talk"},
                                                      {42, u"Tomorrow", true, white, true},
                                                      {52, u"8:00 AM - Dentist"}})));
}

TEST_F(AppointmentListTest, ExtendedLinesWithAndWithoutUpcomingOnly) {
    setTheDaysEntries();
    itemSettings.NotesView = 0;
    itemSettings.Upcoming = 1;
    // An extended entry takes two lines, the bold subject and then its times, so entries are
    // twenty pixels apart while the header still takes ten.
    EXPECT_TRUE(sameList(*paintList(), *expectedList({{2, u"Offsite", true},
                                                      {12, u"All day event"},
                                                      {22, u"Lunch talk", true},
                                                      {32, u"11:00 AM - 12:00 PM"},
                                                      {42, u"Tomorrow", true, white, true},
                                                      {52, u"Dentist", true},
                                                      {62, u"8:00 AM - 9:00 AM"}})));
    itemSettings.Upcoming = 0;
    // Five appointments: the fifth's subject at 82, its times below the item, then the stop.
    EXPECT_TRUE(sameList(*paintList(), *expectedList({{2, u"Standup", true},
                                                      {12, u"9:00 AM - 10:00 AM"},
                                                      {22, u"Review", true},
                                                      {32, u"10:00 AM - 11:00 AM"},
                                                      {42, u"Offsite", true},
                                                      {52, u"All day event"},
                                                      {62, u"Lunch talk", true},
                                                      {72, u"11:00 AM - 12:00 PM"},
                                                      {82, u"Tomorrow", true, white, true},
                                                      {92, u"Dentist", true},
                                                      {102, u"8:00 AM - 9:00 AM"}})));
}

// Each text of the list's lines failed in turn: the paint ends where the
// text could not be made, with the fonts and the pen it made released and
// the device context's own put back, and the next paint is whole.
TEST_F(AppointmentListTest, APaintOutOfMemoryMidListReleasesWhatItMadeAndTheNextOneIsWhole) {
    setTheDaysEntries();
    itemSettings.Upcoming = 0;
    for (int notesView : {1, 0}) {
        SCOPED_TRACE(notesView ? "brief" : "extended");
        itemSettings.NotesView = notesView;
        // The reference picture is made before any fault is armed.
        const auto whole = paintList();
        int failedPaints = 0;
        // Fails the first string allocation, then the second and so on, until a paint finishes
        // without reaching the armed one. The limit of 100 keeps a paint that fails each time from
        // looping without end.
        for (int n = 1; n < 100; ++n) {
            // A new surface for each round, so that the objects read next are its own initial font
            // and pen.
            Surface surface(240, surfaceHeight, background);
            const HGDIOBJ font = GetCurrentObject(surface.dc, OBJ_FONT);
            const HGDIOBJ pen = GetCurrentObject(surface.dc, OBJ_PEN);
            // Taken after the surface exists, so its own handles are not counted as leaks.
            const auto before = liveIds();
            std::string error;
            ASSERT_TRUE(wce::host::armFaults("SysAllocString:" + std::to_string(n), &error)) << error;
            bool ranOut = false;
            try {
                paintContent(item.get(), surface.dc);
            } catch (const PlatformError&) {
                ranOut = true;
            }
            // Disarmed before anything else runs: the paint that follows must get its strings, and
            // a fault not yet reached must not linger.
            wce::host::disarmFaults();
            if (!ranOut) break;
            ++failedPaints;
            SCOPED_TRACE("SysAllocString:" + std::to_string(n));
            EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_FONT), font);
            EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_PEN), pen);
            EXPECT_EQ(liveSince(before), "");
            const auto next = paintList();
            // Compares the full surface, the month block on the left included, unlike sameList.
            EXPECT_TRUE(std::equal(next->bits, next->bits + 240 * surfaceHeight, whole->bits))
                << "the paint after the failed one";
        }
        // One text for each time of a brief line, two for an extended one.
        EXPECT_EQ(failedPaints, notesView ? 4 : 8);
    }
}

// One arrangement of entries and view, with the colour the "Tomorrow" header should then have.
struct HeaderCase {
    const char* what;
    int notesView;
    bool todayEntries; // today's 09:00 before tomorrow's, hidden by the filter at 10:00
    uint32_t colour;
};

TEST_F(AppointmentListTest, TheHeaderTakesTheColourTheLinesBeforeItLeft) {
    // The header is white in one of the four cases: brief view with a hidden entry of today before
    // it. In the extended view the hidden entry leaves the header in the other-month colour, as if
    // it were not there.
    const uint32_t otherMonth = Colours::otherMonthText;
    for (HeaderCase c : {HeaderCase{"brief, only tomorrow", 1, false, otherMonth},
                         HeaderCase{"extended, only tomorrow", 0, false, otherMonth},
                         HeaderCase{"brief, today's hidden", 1, true, white},
                         HeaderCase{"extended, today's hidden", 0, true, otherMonth}}) {
        std::vector<AppointmentEntry> entries;
        // This entry is in no expected line, so the case depends on the upcoming filter being on,
        // which the test does not set itself.
        if (c.todayEntries) entries.push_back(entry(u"Standup", 5, 9, 0));
        entries.push_back(entry(u"Dentist", 6, 8, 0, true));
        setEntries(entries);
        itemSettings.NotesView = c.notesView;
        std::vector<Line> lines = {{2, u"Tomorrow", true, c.colour, true}};
        if (c.notesView) {
            lines.push_back({12, u"All day - Dentist"});
        } else {
            lines.push_back({12, u"Dentist", true});
            lines.push_back({22, u"All day event"});
        }
        EXPECT_TRUE(sameList(*paintList(), *expectedList(lines))) << c.what;
    }
}

// Without entries there is no header either, so the expected picture is bare background.
TEST_F(AppointmentListTest, NoEntriesLeaveTheBlockToTheBackground) {
    setEntries({});
    EXPECT_TRUE(sameList(*paintList(), *expectedList({})));
}

TEST_F(AppointmentListTest, AtMostNineBriefLinesUnlessTheHeaderFallsOnTheLastOne) {
    itemSettings.Upcoming = 0;
    // All-day entries keep the texts identical, so the count of lines is what matters.
    std::vector<AppointmentEntry> twelve(12, entry(u"Offsite", 5, 0, 0, true));
    setEntries(twelve);
    std::vector<Line> nine;
    // Tops from 2 to 82 in steps of ten make nine lines; the other three entries must leave no
    // trace.
    for (int top = 2; top <= 82; top += 10)
        nine.push_back({top, u"All day - Offsite"});
    EXPECT_TRUE(sameList(*paintList(), *expectedList(nine)));

    // Eight of today's, then the header at 82 and one more entry at 92.
    std::vector<AppointmentEntry> entries(8, entry(u"Offsite", 5, 0, 0, true));
    entries.push_back(entry(u"Dentist", 6, 8, 0));
    // This one must not appear: the header on the ninth line lets one more entry through, and the
    // list stops after it.
    entries.push_back(entry(u"Gym", 6, 18, 0));
    setEntries(entries);
    // Drops the last of the nine, leaving eight lines with tops from 2 to 72.
    std::vector<Line> lines(nine.begin(), nine.end() - 1);
    lines.push_back({82, u"Tomorrow", true, white, true});
    lines.push_back({92, u"8:00 AM - Dentist"});
    EXPECT_TRUE(sameList(*paintList(), *expectedList(lines)));
}

TEST_F(AppointmentListTest, AmpersandsInSubjectsAreDrawnAsTheyStand) {
    itemSettings.NotesView = 0;
    itemSettings.Upcoming = 0;
    // One subject has a single ampersand and the other a doubled one, which prefix handling would
    // turn into one.
    setEntries({entry(u"R&D review", 5, 11, 0), entry(u"a && b", 5, 12, 0)});
    auto shot = paintList();
    EXPECT_TRUE(sameList(*shot, *expectedList({{2, u"R&D review", true},
                                               {12, u"11:00 AM - 12:00 PM"},
                                               {22, u"a && b", true},
                                               {32, u"12:00 PM - 1:00 PM"}})));
    // Read as mnemonics the line would be "RD review" with the D underlined.
    auto asPrefix = std::make_unique<Surface>(240, surfaceHeight, background);
    LOGFONTW description{};
    // The same height that expectedList works out for 7 points at 96 dpi.
    description.lfHeight = -9;
    description.lfWeight = FW_BOLD;
    lstrcpyW(description.lfFaceName, u"Tahoma");
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(asPrefix->dc, font);
    SetBkMode(asPrefix->dc, TRANSPARENT);
    SetTextColor(asPrefix->dc, RGB(255, 255, 255));
    RECT area{listX, 2, 240, 12};
    DrawTextW(asPrefix->dc, u"R&D review", -1, &area, DT_SINGLELINE);
    SelectObject(asPrefix->dc, previous);
    DeleteObject(font);
    EXPECT_FALSE(sameList(*shot, *asPrefix)) << "the '&' is drawn, not taken as a prefix";
}

// One start time near the clock's 10:00:00 and the line it should give, if it gives one.
struct FilterCase {
    double secondsAfterNow;  // the start, relative to 10:00:00
    const char16_t* shownAs; // null when hidden
};

TEST_F(AppointmentListTest, UpcomingOnlyHidesStartsReachedToTheHalfSecond) {
    itemSettings.Upcoming = 1;
    // The cases at 0.4 and 0.6 seconds lie on either side of the limit: the first counts as
    // reached and is hidden, the second is still to come. The shown line says 10:00 AM, since the
    // fraction does not reach the text.
    for (FilterCase c : {FilterCase{-3600, nullptr}, FilterCase{-0.6, nullptr}, FilterCase{0, nullptr},
                         FilterCase{0.4, nullptr}, FilterCase{0.6, u"10:00 AM - Review"},
                         FilterCase{60, u"10:01 AM - Review"}}) {
        setEntries({entry(u"Review", 5, 10, 0, false, c.secondsAfterNow)});
        // Stays empty for a hidden entry, so the expected picture is then plain background.
        std::vector<Line> lines;
        if (c.shownAs) lines.push_back({2, c.shownAs});
        EXPECT_TRUE(sameList(*paintList(), *expectedList(lines)))
            << "start " << c.secondsAfterNow << " s after now";
    }
}

TEST_F(AppointmentListTest, TheRightEdgeFollowsTheScreenWidthAtTheNextPaint) {
    itemSettings.Upcoming = 0;
    // Long enough to run past the edge at both widths, so the cut itself is visible.
    const std::u16string subject = u"Quarterly planning with the whole regional team and guests";
    setEntries({entry(subject, 5, 11, 0)});
    const std::u16string line = u"11:00 AM - " + subject;
    // A 320-pixel surface, the screen still 240 wide: the line is cut at 240.
    auto narrow = paintList(320);
    // The surface is 320 wide but the lines are drawn to 240, the screen's width.
    EXPECT_TRUE(sameList(*narrow, *expectedList({{2, line}}, 320, 96, 240)));
    EXPECT_EQ(countColour(*narrow, 240, 0, 320, surfaceHeight, white), 0)
        << "nothing right of the screen's edge";
    // Shows that the text does come close to the edge; otherwise the empty strip beyond 240 would
    // prove nothing.
    EXPECT_GT(countColour(*narrow, 200, 2, 240, 12, white), 0);

    // The same item is painted again without being rebuilt, so the new width has to be read at
    // paint time.
    wce::host::setScreen(320, 240, 96);
    auto wide = paintList(320);
    EXPECT_TRUE(sameList(*wide, *expectedList({{2, line}}, 320)));
    EXPECT_GT(countColour(*wide, 240, 2, 320, 12, white), 0) << "the line goes on to 320";
}

TEST_F(AppointmentListTest, At192DpiTheFontDoublesWhileTheLinesStayTenPixelsApart) {
    // The pixel size stays and the dpi doubles, so the font grows from 9 to 19 pixels while the
    // line step does not.
    wce::host::setScreen(240, 320, 192);
    itemSettings.Upcoming = 0;
    setEntries({entry(u"Standup", 5, 9, 0), entry(u"Dentist", 6, 8, 0)});
    // With glyphs taller than their ten-pixel boxes, expectedList cuts each line at its box, and
    // the painted list must match that cut.
    EXPECT_TRUE(sameList(*paintList(), *expectedList({{2, u"9:00 AM - Standup"},
                                                      {12, u"Tomorrow", true, white, true},
                                                      {22, u"8:00 AM - Dentist"}},
                                                     240, 192)));
}

} // namespace
