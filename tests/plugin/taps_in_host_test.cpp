// Taps on VarnoToday's item in today-host: the icons, the day cells, the
// Settings dialog and the failures that must stay quiet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "file_text.h"
#include "item_in_host.h"
#include "occurrences.h"
#include "png_reader.h"

namespace {

using Json = nlohmann::json;
using Strings = std::vector<std::string>;

// A point inside the settings icon, whose edges are tested further down.
const std::string kOpenSettings = "tap 10 65";

// Kinds of the events in order, modals with their state, the closing reports left out.
Strings sequence(const ProcessResult& result) {
    Strings kinds;
    for (const auto& event : result.events()) {
        std::string kind = event.value("event", "");
        if (kind == "live-objects" || kind == "faults") continue;
        // An event that carries no state counts as an opening, so one modal contributes an open
        // entry and a closed entry.
        if (kind == "dialog" || kind == "messagebox")
            kind += event.contains("state") ? " " + event.value("state", "") : " open";
        kinds.push_back(kind);
    }
    return kinds;
}

// Returns the first control with this id. The static labels all share -1, so this cannot tell them
// apart.
Json control(const Json& dialog, int id) {
    for (const auto& c : dialog["controls"])
        if (c.value("id", 0) == id) return c;
    ADD_FAILURE() << "no control " << id << " in " << dialog.dump();
    return {};
}

// Check states of the four radio buttons and the two edits' texts.
std::string shownState(const Json& dialog) {
    // Builds a line such as "1003+ 1004- 1007- 1008+ 2 3": a plus marks a checked button, and the
    // two numbers are the low and the high limit. Comparing one string checks the whole dialog and
    // shows all of it on a failure.
    std::string state;
    for (int id : {1003, 1004, 1007, 1008})
        state += std::to_string(id) + (control(dialog, id).value("checked", false) ? "+ " : "- ");
    return state + control(dialog, 1005).value("text", "?") + " " + control(dialog, 1006).value("text", "?");
}

// Three appointments start on 20 November 2008 and five on the 24th; nothing
// else in the two months.
std::string busyDaysCalendar() {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday tests//EN\r\n";
    const std::pair<int, int> days[] = {{20, 3}, {24, 5}};
    for (const auto& [day, count] : days)
        for (int i = 0; i < count; ++i) {
            // The hours start at 10 and go up to 14 at most, so they always have two digits and
            // every start stays on its own day.
            const std::string start = "200811" + std::to_string(day) + "T" + std::to_string(10 + i) + "0000Z";
            text += "BEGIN:VEVENT\r\nUID:busy-" + std::to_string(day) + "-" + std::to_string(i) +
                    "@test\r\nDTSTART:" + start + "\r\nSUMMARY:Busy\r\nEND:VEVENT\r\n";
        }
    return text + "END:VCALENDAR\r\n";
}

// Colours of the marks and of today's border, RRGGBB.
constexpr uint32_t kMarkLow = 0xFFE62E, kMarkMid = 0xF8A746, kMarkHigh = 0xF05B45;
constexpr uint32_t kTodayBorders[] = {0x447296, 0x3B6392}; // a day without and with starts

// Top-left pixel of the mark of a day of November 2008 in the left grid (en-US:
// the 1st is in the last column of the first row).
struct Pixel {
    int x, y;
};
Pixel novemberMark(int day) {
    // The 1st is cell 6, the last of the first row. For the 20th the cell is 25, so column 4 and
    // row 3, and the mark is at x 25 + 56 + 2 = 83 and y 14 + 33 = 47.
    const int cell = 5 + day;
    return {25 + 14 * (cell % 7) + 2, 14 + 11 * (cell / 7)};
}

// Looks one pixel left of and above the mark, where today's border runs. Either border colour is
// accepted, so the answer does not depend on whether the day has appointments.
bool todayBorderAt(const PngPicture& shot, int day) {
    const Pixel mark = novemberMark(day);
    const uint32_t border = shot.at(mark.x - 1, mark.y - 1);
    return border == kTodayBorders[0] || border == kTodayBorders[1];
}

// Reports an unreadable file without stopping the test, because a function that returns a value
// cannot use a fatal assertion.
PngPicture picture(const std::filesystem::path& file) {
    PngPicture read;
    std::string error;
    if (!readPng(file.string(), &read, &error)) ADD_FAILURE() << file << ": " << error;
    return read;
}

class TapsInHostTest : public ItemInHostTest {
protected:
    // Options that give the run the calendar of busy days instead of the sample.
    Strings busyDays() const {
        const std::string file = (device.path() / "busy.ics").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the run that reads it. Binary mode keeps the line ends exactly as
        // built.
        std::ofstream(file, std::ios::binary) << busyDaysCalendar();
        return {"--calendar", file};
    }
    std::string shotFile(const std::string& name) const {
        // Quoted because the path is pasted into a command string; shot() takes the same bare name
        // to read the picture back.
        return "\"" + (device.path() / name).string() + "\"";
    }
    PngPicture shot(const std::string& name) const { return picture(device.path() / name); }
    // The leading colons are needed here and in storeSettings: without them the name would find
    // this member instead of the free function. The entries read "Name=value", with CalendarView
    // at index 2.
    Strings storedSettings() const { return ::storedSettings(device); }
    void storeSettings(int low, int high, int calendarView, int notesView, int upcoming) {
        ::storeSettings(device.path(), low, high, calendarView, notesView, upcoming);
    }
    // Opening and closing a dialog are separate events of the same kind. When dialogs follow one
    // another, even indexes are openings with their controls and odd ones are closings with their
    // result.
    static std::vector<Json> eventsOf(const ProcessResult& result, const std::string& kind) {
        std::vector<Json> found;
        for (const auto& event : result.events())
            if (event.value("event", "") == kind) found.push_back(event);
        return found;
    }
    // The parameters of every launch, in order.
    static Strings launches(const ProcessResult& result) {
        Strings parameters;
        for (const auto& event : eventsOf(result, "launch"))
            parameters.push_back(event.value("parameters", ""));
        return parameters;
    }
};

TEST_F(TapsInHostTest, TheSettingsDialogShowsItsControlsInTemplateOrder) {
    ProcessResult result = run({"query", kOpenSettings, "dialog close"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto dialogs = eventsOf(result, "dialog");
    ASSERT_EQ(dialogs.size(), 2u) << result.out;
    EXPECT_EQ(dialogs[0]["caption"], "Settings");
    // The states shown are those of a first run: NotesView 1 checks Brief, Upcoming 1 checks
    // Upcoming only, and the limits are 2 and 3.
    Json expected = Json::array({
        {{"id", -1}, {"class", "static"}, {"text", "Appointment view:"}},
        {{"id", 1003}, {"class", "radio"}, {"text", "Brief"}, {"checked", true}},
        {{"id", 1004}, {"class", "radio"}, {"text", "Extended"}, {"checked", false}},
        {{"id", -1}, {"class", "static"}, {"text", "Display appointments:"}},
        {{"id", 1007}, {"class", "radio"}, {"text", "All in range"}, {"checked", false}},
        {{"id", 1008}, {"class", "radio"}, {"text", "Upcoming only"}, {"checked", true}},
        {{"id", -1}, {"class", "static"}, {"text", "Appointment frequency coloring:"}},
        {{"id", -1}, {"class", "static"}, {"text", "Yellow for less than:"}},
        {{"id", 1005}, {"class", "edit"}, {"text", "2"}},
        {{"id", -1}, {"class", "static"}, {"text", "Red for more than:"}},
        {{"id", 1006}, {"class", "edit"}, {"text", "3"}},
    });
    // Arrays are compared element by element, so a control that is moved, missing or added fails
    // the test, as does an extra property.
    EXPECT_EQ(dialogs[0]["controls"], expected) << "got " << dialogs[0]["controls"].dump();
    EXPECT_EQ(dialogs[1]["result"], 2) << "closing is not Done";
    expectNoLeaks(result);
}

// One round through the dialog: edits are the commands sent between opening it and pressing Done,
// shownBefore and shownAfter are shownState lines of the first and second opening, and stored is
// what the registry must hold at the end.
struct DoneCase {
    const char* name;
    std::vector<int> preset; // low, high, view, notes, upcoming; empty for a first run
    Strings edits;
    std::string shownBefore, shownAfter;
    Strings stored;
};

// GoogleTest finds this function through the argument's namespace and uses it to name a failing
// case; otherwise it would print the struct as raw bytes.
void PrintTo(const DoneCase& c, std::ostream* out) { *out << c.name; }

class DialogDoneTest : public TapsInHostTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(DialogDoneTest, DoneStoresTheFourValuesAndNeverTheView) {
    const DoneCase& c = GetParam();
    // An empty preset leaves the registry without a key, so the run itself has to write the
    // defaults.
    if (!c.preset.empty()) storeSettings(c.preset[0], c.preset[1], c.preset[2], c.preset[3], c.preset[4]);
    Strings commands = {"query", kOpenSettings};
    commands.insert(commands.end(), c.edits.begin(), c.edits.end());
    // The dialog is opened a second time after Done, which gives four dialog events: open, done,
    // open, closed. The third shows what the item took back from the registry.
    commands.insert(commands.end(), {"dialog done", kOpenSettings, "dialog close"});
    ProcessResult result = run(commands);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto dialogs = eventsOf(result, "dialog");
    ASSERT_EQ(dialogs.size(), 4u) << result.out;
    EXPECT_EQ(shownState(dialogs[0]), c.shownBefore);
    EXPECT_EQ(dialogs[1]["result"], 1);
    EXPECT_EQ(shownState(dialogs[2]), c.shownAfter) << "the next opening starts from what was stored";
    EXPECT_EQ(storedSettings(), c.stored);
    // Closing without Done also rereads the settings, which is why the second, unchanged dialog
    // adds to the count.
    EXPECT_EQ(occurrences(logText(), "Read registry"), 3u) << "the first query and after each dialog";
}

// The first case flips both radio pairs, storing 0 for NotesView and Upcoming. In the second an
// emptied edit is stored as 0, twelve typed digits are cut to the first nine, and CalendarView
// keeps its unusual 7. In the third "0012" becomes 12, and a low limit above the high one is
// stored without correction.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogDoneTest,
    ::testing::Values(
        DoneCase{"defaults, Extended and All in range",
                 {},
                 {"dialog click 1004", "dialog click 1007"},
                 "1003+ 1004- 1007- 1008+ 2 3",
                 "1003- 1004+ 1007+ 1008- 2 3",
                 {"LowLimit=2", "HighLimit=3", "CalendarView=0", "NotesView=0", "Upcoming=0"}},
        DoneCase{
            "stored values, an emptied edit and twelve digits",
            {5, 9, 7, 0, 0},
            {"dialog click 1003", "dialog click 1008", "dialog type 1005", "dialog type 1006 123456789012"},
            "1003- 1004+ 1007+ 1008- 5 9",
            "1003+ 1004- 1007- 1008+ 0 123456789",
            {"LowLimit=0", "HighLimit=123456789", "CalendarView=7", "NotesView=1", "Upcoming=1"}},
        DoneCase{"limits taken as they are",
                 {3, 3, 1, 1, 1},
                 {"dialog type 1005 0012", "dialog type 1006 0"},
                 "1003+ 1004- 1007- 1008+ 3 3",
                 "1003+ 1004- 1007- 1008+ 12 0",
                 {"LowLimit=12", "HighLimit=0", "CalendarView=1", "NotesView=1", "Upcoming=1"}}));

TEST_F(TapsInHostTest, ClosingTheDialogChangesNothing) {
    storeSettings(4, 6, 0, 1, 0);
    // Every control is changed before closing, so any value that slipped through would show up in
    // the second opening or in the registry.
    ProcessResult result =
        run({"query", kOpenSettings, "dialog click 1004", "dialog click 1008", "dialog type 1005 77",
             "dialog type 1006", "dialog close", kOpenSettings, "dialog close"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto dialogs = eventsOf(result, "dialog");
    ASSERT_EQ(dialogs.size(), 4u) << result.out;
    EXPECT_EQ(shownState(dialogs[2]), shownState(dialogs[0]));
    EXPECT_EQ(shownState(dialogs[2]), "1003+ 1004- 1007+ 1008- 4 6");
    EXPECT_EQ(storedSettings(),
              (Strings{"LowLimit=4", "HighLimit=6", "CalendarView=0", "NotesView=1", "Upcoming=0"}));
}

// A day passes while each modal is open: the query reloads and the paint
// moves today's border, the one under the dialog without showing through it.
TEST_F(TapsInHostTest, TheItemAnswersQueriesAndPaintsWhileADialogOrTheAboutBoxIsOpen) {
    // The clock starts on the 5th. The first day passes under the dialog and the second under the
    // About box that "tap 10 5" opens, so today must move to the 6th and then to the 7th.
    ProcessResult result =
        run({"query", kOpenSettings, "screenshot " + shotFile("dialog-1.png"), "advance 1d", "query", "paint",
             "screenshot " + shotFile("dialog-2.png"), "dialog close",
             "item-shot " + shotFile("after-dialog.png"), "tap 10 5", "advance 1d", "query", "paint",
             "item-shot " + shotFile("during-about.png"), "msgbox ok"},
            busyDays());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Both replies in the middle arrive between an open and a closed entry, so the queries were
    // answered while the modal was still up.
    EXPECT_EQ(sequence(result), (Strings{"reply", "dialog open", "reply", "dialog closed", "messagebox open",
                                         "reply", "messagebox closed"}));
    EXPECT_EQ(occurrences(logText(), "Initialize data"), 3u) << "each query reloaded:\n" << logText();
    // All pixels are compared, so even a small part of the item drawn over the dialog would be
    // noticed.
    EXPECT_EQ(shot("dialog-2.png").pixels, shot("dialog-1.png").pixels)
        << "the item painted over the open dialog";
    PngPicture afterDialog = shot("after-dialog.png");
    // Checking that the old day has lost its border matters as much as finding the new one: a
    // paint that left the earlier border behind would otherwise pass.
    EXPECT_TRUE(todayBorderAt(afterDialog, 6) && !todayBorderAt(afterDialog, 5))
        << "the reload during the dialog moved today to the 6th";
    PngPicture duringAbout = shot("during-about.png");
    EXPECT_TRUE(todayBorderAt(duringAbout, 7) && !todayBorderAt(duringAbout, 6))
        << "the item, uncovered above the About box, shows today on the 7th";
    expectNoLeaks(result);
}

// The limits act when the item is drawn: the repaint after Done shows the new
// classes without a reload.
TEST_F(TapsInHostTest, NewLimitsFromTheDialogChangeTheMarksAtTheRepaint) {
    // The first picture is drawn with the default limits, the second with 4 and 6. The day with
    // five starts thus goes from the high mark to the middle one, and the day with three ends at
    // the low mark because 3 is below 4.
    ProcessResult result =
        run({"query", "item-shot " + shotFile("before.png"), kOpenSettings, "dialog type 1005 4",
             "dialog type 1006 6", "dialog done", "item-shot " + shotFile("after.png")},
            busyDays());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Pixel threeStarts = novemberMark(20), fiveStarts = novemberMark(24);
    PngPicture before = shot("before.png"), after = shot("after.png");
    EXPECT_EQ(rgbText(before.at(threeStarts.x, threeStarts.y)), rgbText(kMarkHigh)) << "3 starts, above 3";
    EXPECT_EQ(rgbText(before.at(fiveStarts.x, fiveStarts.y)), rgbText(kMarkHigh)) << "5 starts, above 3";
    EXPECT_EQ(rgbText(after.at(threeStarts.x, threeStarts.y)), rgbText(kMarkLow)) << "3 starts, below 4";
    EXPECT_EQ(rgbText(after.at(fiveStarts.x, fiveStarts.y)), rgbText(kMarkMid)) << "5 starts, from 4 to 6";
    // One load for the single query: the counts per day are kept, and only their comparison with
    // the limits is repeated when painting.
    EXPECT_EQ(occurrences(logText(), "Initialize data"), 1u) << "no reload:\n" << logText();
}

TEST_F(TapsInHostTest, TheItemTakesNoTapsWhileTheDialogIsOpen) {
    // The three taps under the dialog aim at the toggle, a day cell and the logo. Repeating the
    // cell tap after closing proves that the position does work, so the earlier silence came from
    // the open dialog.
    ProcessResult result =
        run({"query", kOpenSettings, "tap 10 45", "tap 30 15", "tap 10 5", "dialog close", "tap 30 15"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result), (Strings{"reply", "dialog open", "dialog closed", "launch"}));
    EXPECT_EQ(storedSettings().at(2), "CalendarView=0");
    EXPECT_EQ(occurrences(logText(), "Item clicked"), 1u);
}

TEST_F(TapsInHostTest, TheLogoShowsAboutInsideItsHalfOpenRectangle) {
    // The points (17, 15), (2, 0) and (17, 0) are corners inside the logo, while x 18, x 1 and y
    // 16 are just outside. Each box is dismissed before the next tap, since an open modal would
    // keep taps from the item.
    ProcessResult result = run({"query", "tap 17 15", "msgbox ok", "tap 18 15", "tap 2 0", "msgbox ok",
                                "tap 1 5", "tap 10 16", "tap 17 0", "msgbox ok"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result), (Strings{"reply", "messagebox open", "messagebox closed", "messagebox open",
                                         "messagebox closed", "messagebox open", "messagebox closed"}));
    Json about = eventsOf(result, "messagebox").at(0);
    EXPECT_EQ(about["caption"], "About");
    EXPECT_EQ(about["type"], 0) << "MB_OK";
    std::string text = about.value("text", "");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // first line as a prefix.
    EXPECT_EQ(text.rfind("Tolvane Today Calendar v1.1\r\n", 0), 0u) << text;
    EXPECT_EQ(occurrences(text, "\r\n"), 2u) << "three lines: " << text;
    EXPECT_NE(text.find("example.com"), std::string::npos) << text;
    EXPECT_EQ(occurrences(logText(), "Item clicked"), 0u);
}

TEST_F(TapsInHostTest, TheSettingsIconOpensInsideItsHalfOpenRectangle) {
    // Two opposite corners open the dialog; the last four taps are one pixel outside the right,
    // bottom, top and left edges.
    ProcessResult result = run({"query", "tap 2 60", "dialog close", "tap 17 75", "dialog close", "tap 18 65",
                                "tap 10 76", "tap 10 59", "tap 1 70"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result),
              (Strings{"reply", "dialog open", "dialog closed", "dialog open", "dialog closed"}));
}

TEST_F(TapsInHostTest, TodayAndTheCellsLaunchTheCalendar) {
    // The first four taps reach the today icon, cell 0 and both cells numbered 41. The other seven
    // land in the gaps around and between cells and must not launch anything.
    ProcessResult result =
        run({"query", "tap 10 25", "tap 30 15", "tap 125 78", "tap 235 78", "tap 126 40", "tap 136 40",
             "tap 26 40", "tap 40 40", "tap 30 12", "tap 30 23", "tap 30 69"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Strings got = launches(result);
    ASSERT_EQ(got.size(), 4u) << result.out;
    // Only the icon's date is checked here; for the cells the test checks the number of launches
    // and the logged cell numbers.
    EXPECT_EQ(got[0], "calendar -vd -d20081105") << "the today icon";
    for (const auto& event : eventsOf(result, "launch")) {
        EXPECT_EQ(event["file"], "poutlook.exe");
        EXPECT_EQ(event["ok"], true);
    }
    std::string log = logText();
    EXPECT_EQ(occurrences(log, "Item clicked - 0\r\n"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Item clicked - 41\r\n"), 2u) << log;
    // Four launches but three log lines, because the today icon is not a cell.
    EXPECT_EQ(occurrences(log, "Item clicked"), 3u) << "the gaps log nothing:\n" << log;
}

TEST_F(TapsInHostTest, ACellTappedBeforeAnyPaintOpensTheFallbackDay) {
    // Before the first query the item has not painted, so no cell has a date yet.
    ProcessResult result = run({"tap 30 15", "tap 235 78"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(launches(result), (Strings{"calendar -vd -d20080101", "calendar -vd -d20080101"}));
}

TEST_F(TapsInHostTest, TheToggleFlipsTheStoredViewAndTwoTogglesRestoreIt) {
    storeSettings(2, 3, 7, 1, 1);
    // The stored 7 puts the list in force, so the cell tap opens today; the toggle then turns any
    // nonzero view into 0.
    ProcessResult result = run({"query", "tap 190 50", "tap 10 45"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(launches(result), (Strings{"calendar -vd -d20081105"})) << "the list's cells open today";
    EXPECT_EQ(storedSettings().at(2), "CalendarView=0");

    // Starts from the stored 0: the first toggle shows the list, the cell tap proves it by opening
    // today, and the second toggle returns to 0.
    result = run({"query", "tap 10 45", "tap 190 50", "tap 10 45"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(launches(result), (Strings{"calendar -vd -d20081105"}));
    EXPECT_EQ(storedSettings().at(2), "CalendarView=0");
    // One read for the query of each run; the log keeps the lines of both runs on the same device.
    EXPECT_EQ(occurrences(logText(), "Read registry"), 2u) << "a toggle reads nothing";
}

TEST_F(TapsInHostTest, AViewThatCannotBeStoredHoldsForTheRun) {
    // This run has no fault, so it creates the key with its defaults. The next run then finds a
    // stored CalendarView of 0 that its own failing writes cannot change.
    ASSERT_EQ(run({"query"}).exitCode, 0);
    ProcessResult result =
        run({"query", "tap 10 45", "advance 6m", "query", "tap 190 50"}, {"--fail", "RegSetValueExW"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(launches(result), (Strings{"calendar -vd -d20081105"})) << "the list stays in force";
    EXPECT_EQ(storedSettings().at(2), "CalendarView=0");
    EXPECT_EQ(result.err, "");
}

TEST_F(TapsInHostTest, AFailedLaunchIsQuiet) {
    // The failed launches come from a cell and from the today icon. The toggle at the end shows
    // that the item still responds, as it must store a view of 1.
    ProcessResult result =
        run({"query", "tap 30 15", "tap 10 25", "tap 10 45"}, {"--fail", "ShellExecuteExW"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result), (Strings{"reply"})) << "no launch, no message";
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(occurrences(logText(), "Item clicked - 0"), 1u);
    EXPECT_EQ(storedSettings().at(2), "CalendarView=1") << "later taps still act";
}

// The parameter is the name of the API function that is made to fail.
class DialogFaultTest : public TapsInHostTest, public ::testing::WithParamInterface<const char*> {};

// A day passes before the tap without a paint: only the item's own repaint
// after the tap moves today's border.
TEST_P(DialogFaultTest, ADialogThatCannotBeMadeStillRereadsTheSettingsAndRepaints) {
    Strings options = busyDays();
    options.insert(options.end(), {"--fail", GetParam()});
    // There is no query or paint after the clock moves, so a border on the 6th can come only from
    // the repaint that follows the failed dialog. The last tap toggles the view to show that the
    // item is still usable.
    ProcessResult result = run(
        {"query", "advance 1d", kOpenSettings, "item-shot " + shotFile("after.png"), "tap 10 45"}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result), (Strings{"reply"})) << "no dialog";
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(todayBorderAt(shot("after.png"), 6)) << "repainted after the tap";
    std::string log = logText();
    // One read for the query and one after the dialog that never opened.
    EXPECT_EQ(occurrences(log, "Read registry"), 2u) << log;
    EXPECT_EQ(storedSettings().at(2), "CalendarView=1") << "the item goes on working";
}

// The steps of bringing up the dialog, in order: finding, loading and locking its template, then
// running it. A failure at any of them must look the same from outside.
INSTANTIATE_TEST_SUITE_P(Faults, DialogFaultTest,
                         ::testing::Values("FindResourceW", "LoadResource", "LockResource",
                                           "DialogBoxIndirectParamW"));

// The demo script as its header tells users to run it, its pictures written
// into the test's device folder.
TEST_F(TapsInHostTest, TheTourScriptWalksThroughEveryTarget) {
    std::string script = readFileText(WCE_SOURCE_DIR "/examples/scripts/item-tour.txt");
    ASSERT_FALSE(script.empty());
    // Puts the device folder in front of every picture name, so the script's relative names do not
    // write into the working directory.
    script =
        std::regex_replace(script, std::regex("item-shot "), "item-shot " + device.path().string() + "/");
    std::vector<std::string> argv = itemInHostCommandLine(device.path(), "2008-11-05T09:30:00");
    // The dash takes the place of a script file; the edited text is handed to runProcess instead.
    argv.push_back("-");
    ProcessResult result = runProcess(argv, script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sequence(result), (Strings{"reply", "dialog open", "dialog closed", "launch", "launch",
                                         "messagebox open", "messagebox closed"}));
    EXPECT_EQ(launches(result).at(1), "calendar -vd -d20081105");
    // Four of these differ from the first-run values 2, 3, 0, 1 and 1, so the tour's dialog really
    // stored its changes, while CalendarView is 0 as at the start.
    EXPECT_EQ(storedSettings(),
              (Strings{"LowLimit=3", "HighLimit=5", "CalendarView=0", "NotesView=0", "Upcoming=0"}));
    for (const char* shot :
         {"tour-1-months.png", "tour-2-list.png", "tour-3-settings.png", "tour-4-months.png"})
        EXPECT_TRUE(std::filesystem::exists(device.path() / shot)) << shot;
}

} // namespace
