// How the store reads iCalendar data: each case is a small calendar, the
// device zone it is read in and the occurrences a range query must give.
// Several cases are points where RFC 5545 says more than libical 3.0 does on
// its own.
#include "change_time.h"
#include "reading_cases.h"

namespace {

using readingcases::Case;
using readingcases::kCases;
using storetest::dayNumber;
using storetest::Found;

class IcalendarReading : public storetest::StoreSession {};

// A case sets the device zone, writes its body as a calendar file, logs on, then compares the
// queried range with the expected list, order included.
TEST_F(IcalendarReading, EachCaseGivesItsOccurrences) {
    int index = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setZone(c.zone);
        // The running index gives each case a file name of its own (case0.ics, case1.ics), so no
        // case can be answered from what an earlier one left in the store.
        useCalendar(write("case" + std::to_string(index++) + ".ics", calendar(readingcases::bodyOf(c))));
        logOn();
        EXPECT_EQ(query(c.from, c.to), c.expected);
    }
}

TEST_F(IcalendarReading, AMalformedComponentIsSkippedWithOneWarningNamingItsLine) {
    const std::string body =
        "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nSUMMARY:Before\nEND:VEVENT\n" // lines 4-8
        "BEGIN:VEVENT\nUID:2\nDTSTART:2008XX05T100000\nSUMMARY:Broken\nEND:VEVENT\n" // 9-13
        "BEGIN:VEVENT\nUID:3\nDTSTART;TZID=Nowhere/Special:20081105T110000\nSUMMARY:Lost\n"
        "END:VEVENT\n"                                                              // 14-18
        "BEGIN:VEVENT\nUID:4\nSUMMARY:No start\nEND:VEVENT\n"                       // 19-22
        "BEGIN:VEVENT\nUID:5\nDTSTART:20081105T120000\nSUMMARY:After\nEND:VEVENT\n" // 23-27
        "BEGIN:VEVENT\nUID:6\nDTSTART:20081105T130000\nSUMMARY:Unterminated\n";     // 28-
    const auto path = write("mixed.ics", calendar(body));
    useCalendar(path);
    testing::internal::CaptureStderr();
    logOn();
    const std::string warnings = testing::internal::GetCapturedStderr();
    const std::vector<Found> expected{{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Before", false},
                                      {"2008-11-05T12:00:00", "2008-11-05T12:00:00", "After", false}};
    EXPECT_EQ(query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)), expected);
    for (int line : {9, 14, 19, 28}) {
        const std::string where = path.string() + ":" + std::to_string(line) + ":";
        const size_t first = warnings.find(where);
        EXPECT_NE(first, std::string::npos) << "no warning for line " << line << " in:\n" << warnings;
        // If the first search failed, first is npos and first + 1 wraps to 0. This search then
        // covers the whole text, finds nothing again, and only the check above fails.
        EXPECT_EQ(warnings.find(where, first + 1), std::string::npos) << "twice for line " << line;
    }
    // Four newlines in all leave no room for a warning about the sound events or for one that
    // spans two lines.
    size_t lines = std::count(warnings.begin(), warnings.end(), '\n');
    EXPECT_EQ(lines, 4u) << warnings;

    testing::internal::CaptureStderr();
    logOn();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an unchanged file is not read again";
}

TEST_F(IcalendarReading, AFolderReadsEveryCalendarFileInIt) {
    write("work.ics", calendar("BEGIN:VEVENT\nUID:w\nDTSTART:20081105T090000\nSUMMARY:Work\nEND:VEVENT\n"));
    write("home.ICS", calendar("BEGIN:VEVENT\nUID:h\nDTSTART:20081105T180000\nSUMMARY:Home\nEND:VEVENT\n"));
    // The content is a valid calendar, so only the file's name can keep it out, while home.ICS
    // must be read despite its upper-case extension.
    write("notes.txt",
          calendar("BEGIN:VEVENT\nUID:n\nDTSTART:20081105T120000\nSUMMARY:Not read\nEND:VEVENT\n"));
    useCalendar(device_.path() / "calendars");
    logOn();
    const std::vector<Found> expected{{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Work", false},
                                      {"2008-11-05T18:00:00", "2008-11-05T18:00:00", "Home", false}};
    EXPECT_EQ(query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)), expected);
}

TEST_F(IcalendarReading, AChangedFileIsReadAgainAnUnchangedOneIsNot) {
    auto event = [](const char* subject) {
        return storetest::StoreSession::calendar(
            std::string("BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nSUMMARY:") + subject +
            "\nEND:VEVENT\n");
    };
    const auto path = write("cached.ics", event("Alpha"));
    useCalendar(path);
    logOn();
    auto subjects = [&] {
        std::vector<std::string> found;
        for (const Found& item : query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)))
            found.push_back(item.subject);
        return found;
    };
    EXPECT_EQ(subjects(), std::vector<std::string>{"Alpha"});

    logOn();
    EXPECT_EQ(subjects(), std::vector<std::string>{"Alpha"});

    // New text of the same size, and the old modification time put back:
    // the status-change time still tells.
    const auto modified = std::filesystem::last_write_time(path);
    storetest::waitPastChangeTime(path);
    // Bravo is as long as Alpha, so the size stays equal. Writing sets a new modification time, so
    // the old one can only be put back afterwards.
    write("cached.ics", event("Bravo"));
    std::filesystem::last_write_time(path, modified);
    logOn();
    EXPECT_EQ(subjects(), std::vector<std::string>{"Bravo"}) << "the same size and modification time";

    std::filesystem::last_write_time(path, modified + std::chrono::seconds(1));
    logOn();
    EXPECT_EQ(subjects(), std::vector<std::string>{"Bravo"}) << "a new modification time";
    // Charlie! is three bytes longer than Bravo, and the next line restores the modification time
    // seen at the last log-on, so the size differs while that time does not.
    write("cached.ics", event("Charlie!"));
    std::filesystem::last_write_time(path, modified + std::chrono::seconds(1));
    logOn();
    EXPECT_EQ(subjects(), std::vector<std::string>{"Charlie!"}) << "a new size";
}

} // namespace
