// Hostile and oversized input: each case is made by a small generator, read,
// and asked about one day. Each completes, keeps what can be kept, and warns
// naming file and line where a component is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "hostile_calendars.h"
#include "store/calendar.h"
#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "store/file_warnings.h"
#include "store/ics_reader.h"
#include "temp_device.h"
#include "wce/host.h"

namespace {

using hostile::event;
using hostile::kFooter;
using hostile::kHeader;

// What some cases must keep, beyond their number of occurrences.
const std::map<std::string, std::function<void(const std::vector<pim::Occurrence>&)>> kChecks = {
    {"a 1 MB subject is kept whole",
     [](const std::vector<pim::Occurrence>& found) { EXPECT_EQ(found[0].subject->size(), size_t(1) << 20); }},
    {"a zone given by RDATE lists longer than 500 keeps every change",
     [](const std::vector<pim::Occurrence>& found) {
         // 09:00 in summer time of the file's zone is 08:00 in Berlin's winter.
         EXPECT_EQ(found[0].start, pim::wallSeconds(2008, 11, 5, 8, 0, 0));
     }},
    {"a VTIMEZONE changing every minute is refused; its TZID is the system's zone",
     [](const std::vector<pim::Occurrence>& found) {
         EXPECT_EQ(found[0].start, pim::wallSeconds(2008, 11, 5, 9, 0, 0));
     }},
    {"invalid UTF-8 in a subject reads as replacement characters",
     [](const std::vector<pim::Occurrence>& found) {
         // Each \x escape is a single UTF-16 unit and ends at the space or backslash after it; a
         // hex digit placed directly behind one would be taken into the escape.
         EXPECT_EQ(*found[0].subject, u"caf\xfffd \xfffd\xfffd ok");
     }},
};

// Every case runs through the same three steps: the generated text is read into a file, that file
// alone makes up a calendar, and the calendar is asked about 5 November 2008 in Berlin time. The
// warnings go to a stream of their own for each case, so one case's output can't satisfy another.
TEST(StoreLimits, EachCaseReadsWhatItCanAndWarnsOfTheRest) {
    const auto device = pim::systemZone("Europe/Berlin");
    const int64_t day = pim::wallSeconds(2008, 11, 5, 0, 0, 0);
    for (const hostile::HostileCalendar& c : hostile::kHostileCalendars) {
        SCOPED_TRACE(c.name);
        std::ostringstream warnings;
        auto file = pim::readCalendarText(c.make(), "hostile.ics", warnings);
        pim::Calendar calendar({file});
        const std::vector<pim::Occurrence> found = calendar.query(device, day, day + 86400, true);
        EXPECT_EQ(found.size(), c.occurrences);
        const std::string text = warnings.str();
        // An empty warning text marks a case that must read without any output at all.
        if (*c.warning) {
            const std::string where = "hostile.ics:" + std::to_string(c.warningLine) + ": ";
            EXPECT_EQ(text.rfind(where, 0), 0u) << "expected the first warning at " << where << " in:\n"
                                                << text.substr(0, 2000);
            EXPECT_NE(text.find(c.warning), std::string::npos) << "expected \"" << c.warning << "\" in:\n"
                                                               << text.substr(0, 2000);
            EXPECT_LE(std::count(text.begin(), text.end(), '\n'), long(pim::FileWarnings::kShown) + 1)
                << "warnings past the first hundred are counted, not listed";
        } else {
            EXPECT_EQ(text, "");
        }
        // The checks index found[0], so they run only once the count is as expected. They are
        // looked up by the case's name, which must equal the key in kChecks exactly for the check
        // to run.
        if (kChecks.count(c.name) && found.size() == c.occurrences) kChecks.at(c.name)(found);
    }
}

TEST(StoreLimits, ManyBrokenComponentsAreCountedAfterTheFirstHundred) {
    std::string text = kHeader;
    for (int i = 0; i < 1000; ++i)
        text += "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:No start\r\nEND:VEVENT\r\n";
    std::ostringstream warnings;
    pim::readCalendarText(text + kFooter, "broken.ics", warnings);
    const std::string shown = warnings.str();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 101) << shown.substr(0, 500);
    EXPECT_NE(shown.find("broken.ics:399: skipping VEVENT: no DTSTART\n"), std::string::npos);
    EXPECT_NE(shown.find("broken.ics: 900 more components skipped, not listed\n"), std::string::npos)
        << shown.substr(shown.size() - 200);
}

TEST(StoreLimits, AFolderOfTenThousandFilesReadsEveryOne) {
    TempDevice device;
    const auto folder = device.path() / "many";
    std::filesystem::create_directories(folder);
    // Only the files numbered 0, 1000, 2000 and so on up to 9000 hold an event on the day asked
    // about, hence the 10 below. Each stream is a temporary that closes at the end of its
    // statement, so files don't pile up open and all are written out before the folder is loaded.
    for (int i = 0; i < 10000; ++i)
        std::ofstream(folder / ("f" + std::to_string(i) + ".ics"), std::ios::binary)
            << kHeader
            << event("SUMMARY:File\r\n", i % 1000 == 0 ? "20081105T090000" : "20070105T090000",
                     "f" + std::to_string(i))
            << kFooter;
    pim::LoadResult loaded = pim::loadCalendar(folder.string());
    ASSERT_NE(loaded.calendar, nullptr) << loaded.message;
    const int64_t day = pim::wallSeconds(2008, 11, 5, 0, 0, 0);
    EXPECT_EQ(loaded.calendar->query(pim::systemZone("Europe/Berlin"), day, day + 86400, true).size(), 10u);
}

} // namespace
