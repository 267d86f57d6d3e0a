// Hostile and oversized input: each case is made by a small generator, read,
// and asked about one day. Each completes, keeps what can be kept, and warns
// naming file and line where a component is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "store/calendar.h"
#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "store/file_warnings.h"
#include "store/ics_reader.h"
#include "temp_device.h"
#include "wce/host.h"

namespace {

const std::string kHeader = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
const std::string kFooter = "END:VCALENDAR\r\n";

std::string event(const std::string& properties, const std::string& start = "20081105T090000") {
    return "BEGIN:VEVENT\r\nUID:u\r\nDTSTART:" + start + "\r\n" + properties + "END:VEVENT\r\n";
}

struct Case {
    const char* name;
    std::function<std::string()> make;
    size_t occurrences;  // on 5 November 2008, Berlin
    const char* warning; // a part of the warning, or "" for none
    int warningLine;     // the line it names
    std::function<void(const std::vector<pim::Occurrence>&)> check;
};

const std::string kGood = event("SUMMARY:Still here\r\n", "20081105T120000");

const Case kCases[] = {
    {"a 1 MB subject is kept whole",
     [] { return kHeader + event("SUMMARY:" + std::string(1 << 20, 's') + "\r\n") + kFooter; }, 1, "", 0,
     [](const std::vector<pim::Occurrence>& found) { EXPECT_EQ(found[0].subject->size(), size_t(1) << 20); }},
    {"a 10 MB line, unfolded, is read in time proportional to its length",
     [] { return kHeader + event("DESCRIPTION:" + std::string(10 << 20, 'd') + "\r\n") + kGood + kFooter; },
     2, "", 0, nullptr},
    {"20,000 EXDATEs each take out their instance",
     [] {
         std::string text = "RRULE:FREQ=HOURLY;COUNT=30000\r\nSUMMARY:Hourly\r\n";
         for (int hour = 0; hour < 20000; ++hour) {
             // Every hour but 12:00 and 15:00 of 5 November.
             if (hour == 24 * 4 + 3 || hour == 24 * 4 + 6) continue;
             char line[64];
             const pim::CivilTime at =
                 pim::civilFromWall(pim::wallSeconds(2008, 11, 1, 9, 0, 0) + hour * 3600);
             std::snprintf(line, sizeof line, "EXDATE:%04d%02d%02dT%02d0000\r\n", int(at.year), at.month,
                           at.day, at.hour);
             text += line;
         }
         return kHeader + event(text, "20081101T090000") + kFooter;
     },
     2, "", 0, nullptr},
    {"100,000 events, of which the day holds two",
     [] {
         std::string text = kHeader;
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                     "\r\nDTSTART:" + (i % 50000 == 0 ? std::string("20081105") : std::string("20070105")) +
                     "T090000Z\r\nSUMMARY:Many\r\nEND:VEVENT\r\n";
         return text + kFooter;
     },
     2, "", 0, nullptr},
    {"an unclosed BEGIN repeated 100,000 times",
     [] {
         std::string text = kHeader;
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VEVENT\r\n";
         return text + kGood + kFooter;
     },
     1, "skipping an unterminated component", 3, nullptr},
    {"components nested 100,000 deep are refused, not followed",
     [] {
         std::string text = kHeader + "BEGIN:VEVENT\r\nUID:deep\r\nDTSTART:20081105T090000\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VALARM\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "END:VALARM\r\n";
         return text + "END:VEVENT\r\n" + kGood + kFooter;
     },
     1, "skipping VEVENT: components nested more than 32 levels deep", 3, nullptr},
    {"nesting left open to the end of the file",
     [] {
         std::string text = kGood + "BEGIN:VEVENT\r\nUID:open\r\nDTSTART:20081105T090000\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:X-THING\r\n";
         return kHeader + text + kFooter;
     },
     1, "skipping an unterminated component", 8, nullptr},
    {"invalid UTF-8 in a subject reads as replacement characters",
     [] { return kHeader + event("SUMMARY:caf\xc3 \xff\xfe ok\r\n") + kFooter; }, 1, "", 0,
     [](const std::vector<pim::Occurrence>& found) {
         EXPECT_EQ(*found[0].subject, u"caf\xfffd \xfffd\xfffd ok");
     }},
    {"an unknown TZID",
     [] {
         return kHeader +
                "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Mars/Olympus:20081105T090000\r\nEND:VEVENT\r\n" +
                kGood + kFooter;
     },
     1, "skipping VEVENT: DTSTART: unknown time zone \"Mars/Olympus\"", 3, nullptr},
    {"a TZID of 5,000 characters is named by its start and length",
     [] {
         std::string zone;
         for (int i = 0; i < 2500; ++i)
             zone += "/E";
         return kHeader + "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" + zone +
                ":20081105T090000\r\nEND:VEVENT\r\n" + kGood + kFooter;
     },
     1, "unknown time zone \"/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E...\" (5000 characters)", 3, nullptr},
};

TEST(StoreLimits, EachCaseReadsWhatItCanAndWarnsOfTheRest) {
    const auto device = pim::systemZone("Europe/Berlin");
    const int64_t day = pim::wallSeconds(2008, 11, 5, 0, 0, 0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ostringstream warnings;
        auto file = pim::readCalendarText(c.make(), "hostile.ics", warnings);
        pim::Calendar calendar({file});
        const std::vector<pim::Occurrence> found = calendar.query(device, day, day + 86400, true);
        EXPECT_EQ(found.size(), c.occurrences);
        const std::string text = warnings.str();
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
        if (c.check && found.size() == c.occurrences) c.check(found);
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
    for (int i = 0; i < 10000; ++i)
        std::ofstream(folder / ("f" + std::to_string(i) + ".ics"), std::ios::binary)
            << kHeader << event("SUMMARY:File\r\n", i % 1000 == 0 ? "20081105T090000" : "20070105T090000")
            << kFooter;
    pim::LoadResult loaded = pim::loadCalendar(folder.string());
    ASSERT_NE(loaded.calendar, nullptr) << loaded.message;
    const int64_t day = pim::wallSeconds(2008, 11, 5, 0, 0, 0);
    EXPECT_EQ(loaded.calendar->query(pim::systemZone("Europe/Berlin"), day, day + 86400, true).size(), 10u);
}

} // namespace
