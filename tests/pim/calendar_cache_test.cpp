// The process-wide cache under the store, seen through its parse counter.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "store/calendar_cache.h"
#include "temp_device.h"

namespace {

// Measures how much work each pim::loadCalendar call does by the growth of pim::parseCount. The
// first test is one sequence of loads over the same folder, where each step relies on the files
// and the count left by the step before: first load, nothing changed, one file rewritten, one file
// removed. The second test covers a path that is missing and a folder that is empty.
std::string event(const std::string& subject) {
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + subject +
           "\r\nDTSTART:20081105T090000\r\nSUMMARY:" + subject + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CalendarCache, ParsesOnlyTheFilesThatChanged) {
    TempDevice device;
    const auto folder = device.path() / "calendars";
    std::filesystem::create_directories(folder);
    write(folder / "a.ics", event("A"));
    write(folder / "b.ics", event("B"));

    // The counter belongs to the process, so tests that ran earlier may have raised it already.
    // Only differences from this value are checked.
    const uint64_t before = pim::parseCount();
    pim::LoadResult first = pim::loadCalendar(folder.string());
    ASSERT_NE(first.calendar, nullptr) << first.message;
    EXPECT_EQ(pim::parseCount() - before, 2u);
    EXPECT_EQ(first.calendar->singles().size(), 2u);

    pim::LoadResult again = pim::loadCalendar(folder.string());
    EXPECT_EQ(pim::parseCount() - before, 2u) << "nothing changed";
    EXPECT_EQ(again.calendar, first.calendar) << "the same calendar, with its expansions";

    write(folder / "b.ics", event("B2"));
    // Sets b.ics five seconds past a.ics, so its time differs from the one first loaded even where
    // the file system keeps coarse times.
    std::filesystem::last_write_time(folder / "b.ics", std::filesystem::last_write_time(folder / "a.ics") +
                                                           std::chrono::seconds(5));
    pim::LoadResult changed = pim::loadCalendar(folder.string());
    ASSERT_NE(changed.calendar, nullptr);
    EXPECT_EQ(pim::parseCount() - before, 3u) << "only b.ics is read again";
    EXPECT_NE(changed.calendar, first.calendar);

    std::filesystem::remove(folder / "a.ics");
    pim::LoadResult removed = pim::loadCalendar(folder.string());
    ASSERT_NE(removed.calendar, nullptr);
    // Still 3: the calendar is put together again from b.ics as already parsed, so a removal costs
    // no parse.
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

} // namespace
