// The process-wide cache under the store, seen through its parse counter.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

#include "change_time.h"
#include "store/calendar_cache.h"
#include "temp_device.h"

namespace {

// One VEVENT without an RRULE, so it counts among singles(). The subject is its UID too, which
// lets a test tell events apart by uid, and subjects of one length give texts of one size: "Old"
// and "New" rely on that below.
std::string event(const std::string& subject) {
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + subject +
           "\r\nDTSTART:20081105T090000\r\nSUMMARY:" + subject + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Truncates a file that exists. The temporary stream is closed at the end of the statement, so the
// whole text is in the file before a load follows, and binary mode keeps the CR LF ends as given.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CalendarCache, ParsesOnlyTheFilesThatChanged) {
    TempDevice device;
    const auto folder = device.path() / "calendars";
    std::filesystem::create_directories(folder);
    write(folder / "a.ics", event("A"));
    write(folder / "b.ics", event("B"));

    // The counter runs for the whole process and other tests may have raised it, so the checks
    // compare differences from here.
    const uint64_t before = pim::parseCount();
    pim::LoadResult first = pim::loadCalendar(folder.string());
    ASSERT_NE(first.calendar, nullptr) << first.message;
    EXPECT_EQ(pim::parseCount() - before, 2u);
    EXPECT_EQ(first.calendar->singles().size(), 2u);

    pim::LoadResult again = pim::loadCalendar(folder.string());
    EXPECT_EQ(pim::parseCount() - before, 2u) << "nothing changed";
    // Compares the pointers, not the contents: an unchanged folder must give back the very same
    // object.
    EXPECT_EQ(again.calendar, first.calendar) << "the same calendar, with its expansions";

    write(folder / "b.ics", event("B2"));
    // Five seconds past a.ics puts the new time clear of the clock's coarse steps; the text is
    // also two bytes longer, as B2 stands in it twice.
    std::filesystem::last_write_time(folder / "b.ics", std::filesystem::last_write_time(folder / "a.ics") +
                                                           std::chrono::seconds(5));
    pim::LoadResult changed = pim::loadCalendar(folder.string());
    ASSERT_NE(changed.calendar, nullptr);
    EXPECT_EQ(pim::parseCount() - before, 3u) << "only b.ics is read again";
    EXPECT_NE(changed.calendar, first.calendar);

    std::filesystem::remove(folder / "a.ics");
    pim::LoadResult removed = pim::loadCalendar(folder.string());
    ASSERT_NE(removed.calendar, nullptr);
    // Still 2 + 1: with a.ics gone the calendar is made from the b.ics already parsed, and nothing
    // is parsed again.
    EXPECT_EQ(pim::parseCount() - before, 3u);
    ASSERT_EQ(removed.calendar->singles().size(), 1u) << "a removed file is gone from the calendar";
    EXPECT_EQ(removed.calendar->singles()[0].event->uid, "B2");
}

TEST(CalendarCache, ASourceThatCannotBeReadIsRefusedNamingIt) {
    TempDevice device;
    const std::string missing = (device.path() / "none.ics").string();
    pim::LoadResult result = pim::loadCalendar(missing);
    EXPECT_EQ(result.calendar, nullptr);
    EXPECT_EQ(result.error, pim::LoadError::NotFound);
    EXPECT_NE(result.message.find(missing), std::string::npos) << result.message;

    // A folder without calendar files is an empty calendar, not an error.
    std::filesystem::create_directories(device.path() / "empty");
    result = pim::loadCalendar((device.path() / "empty").string());
    ASSERT_NE(result.calendar, nullptr) << result.message;
    EXPECT_TRUE(result.calendar->singles().empty());
}

// A null calendar gives an empty set, so a failed load shows up as a mismatch instead of a crash.
// A set also hides an event read twice; where that matters singles().size() is checked as well.
std::set<std::string> subjectsOf(const pim::LoadResult& loaded) {
    std::set<std::string> subjects;
    if (loaded.calendar)
        for (const pim::Single& single : loaded.calendar->singles())
            subjects.insert(single.event->uid);
    return subjects;
}

// cp -p, tar and unzip leave a new file with the old size and modification
// time; the next reload reads it all the same.
TEST(CalendarCache, AFileReplacedWithTheSameSizeAndTimeIsReadAgain) {
    struct Case {
        const char* name;
        bool rename; // else rewritten in place
    } cases[] = {{"renamed over the old one", true}, {"rewritten in place", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDevice device;
        const auto file = device.path() / "calendar.ics";
        write(file, event("Old"));
        const auto modified = std::filesystem::last_write_time(file);
        pim::LoadResult first = pim::loadCalendar(file.string());
        ASSERT_EQ(subjectsOf(first), std::set<std::string>{"Old"}) << first.message;

        // A program can set the modification time but not the status-change time. For the file
        // rewritten in place that is the one trace left, and without the wait the coarse clock
        // could give it the old value.
        storetest::waitPastChangeTime(file);
        if (c.rename) {
            write(device.path() / "new.ics", event("New"));
            std::filesystem::last_write_time(device.path() / "new.ics", modified);
            std::filesystem::rename(device.path() / "new.ics", file);
        } else {
            // Opening with in and out keeps the file and its length; the new text, as long as the
            // old, overwrites all of it.
            std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << event("New");
            std::filesystem::last_write_time(file, modified);
        }
        // This check and the next guard the premise: with another size or time the reload would
        // prove nothing about this case.
        ASSERT_EQ(std::filesystem::file_size(file), event("Old").size());
        ASSERT_EQ(std::filesystem::last_write_time(file), modified);
        EXPECT_EQ(subjectsOf(pim::loadCalendar(file.string())), std::set<std::string>{"New"});
    }
}

// A synchronised calendar: one folder per calendar, one file per event, and
// what else such a tree holds.
TEST(CalendarCache, AFolderIsReadWithItsSubfoldersAndNothingOutsideIt) {
    TempDevice device;
    const auto root = device.path() / "calendars";
    const auto outside = device.path() / "elsewhere";
    for (const auto& folder :
         {root / "team", root / "home" / "2008", root / "empty", root / ".status", outside})
        std::filesystem::create_directories(folder);
    write(root / "team" / "a.ics", event("A"));
    write(root / "home" / "b.ics", event("B"));
    write(root / "home" / "2008" / "c.ICS", event("C"));
    write(root / "home" / "notes.txt", "not a calendar");
    write(outside / "x.ics", event("Outside"));
    std::filesystem::create_directory_symlink(outside, root / "linked-out");
    std::filesystem::create_symlink(outside / "x.ics", root / "team" / "x.ics");
    // Leads back to the root from inside it: a walk that followed it blindly would go round
    // without end.
    std::filesystem::create_directory_symlink(root, root / "home" / "loop");
    std::filesystem::create_directory_symlink(root / "team", root / "team-again");
    // This link and team-again point at things inside the folder, which are read under their own
    // paths, so they add no event and no message.
    std::filesystem::create_symlink(root / "team" / "a.ics", root / "home" / "a-again.ics");
    std::filesystem::create_symlink(root / "gone.ics", root / "dangling.ics");
    ASSERT_EQ(mkfifo((root / "team" / "pipe.ics").c_str(), 0600), 0);

    testing::internal::CaptureStderr();
    pim::LoadResult loaded = pim::loadCalendar(root.string());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(loaded.calendar, nullptr) << loaded.message;
    EXPECT_EQ(subjectsOf(loaded), (std::set<std::string>{"A", "B", "C"}))
        << "each file once, none through a link out of the folder";
    // subjectsOf drops duplicates, so only the count shows that a.ics was not read again through
    // its links.
    EXPECT_EQ(loaded.calendar->singles().size(), 3u);
    const std::string r = root.string();
    // The order counts: links and special files by path first, then the folder without calendar
    // files. notes.txt, .status and the links that stay inside the folder are passed over in
    // silence.
    EXPECT_EQ(said, r + "/dangling.ics: a symbolic link to nothing\n" + r +
                        "/linked-out: a symbolic link out of the folder, not followed\n" + r +
                        "/team/pipe.ics: not a regular file\n" + r +
                        "/team/x.ics: a symbolic link out of the folder, not followed\n" + r +
                        "/empty: no .ics file in this folder\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(pim::loadCalendar(root.string()).calendar, loaded.calendar);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, not at every reload";
}

// Reading a path that is not a file or a folder would block (a FIFO) or
// never end (a device); it is refused, naming it, before it is opened.
TEST(CalendarCache, OnlyRegularFilesAndFoldersAreRead) {
    TempDevice device;
    const auto fifo = device.path() / "pipe.ics";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        pim::LoadResult result = pim::loadCalendar(path);
        EXPECT_EQ(result.calendar, nullptr);
        // Unreadable, not NotFound: these paths exist but are of the wrong kind.
        EXPECT_EQ(result.error, pim::LoadError::Unreadable);
        EXPECT_EQ(result.message, path + ": not a regular file");
    }
    std::string text;
    pim::FileStamp stamp;
    // Calls the reader directly, without loadCalendar in front of it; the string it returns is the
    // error text.
    EXPECT_EQ(pim::readCalendarFile(fifo.string(), &text, &stamp), fifo.string() + ": not a regular file")
        << "a FIFO that takes a file's place after the listing is refused when opened, without blocking";
}

} // namespace
