// Series of seconds and minutes that began years before the asked range,
// counted or endless: a month or a day of them is answered whole, however
// old the series is.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "temp_device.h"

namespace {

// The pieces of one VEVENT. The subject doubles as the UID and is what seen searches for, so it
// must be unique within a calendar. The start has neither Z nor TZID, which makes it a floating
// local time.
struct Series {
    const char* subject;
    const char* start;
    const char* rule;
};

// The tests pick entries by index, so the order matters. A billion seconds last under 32 years and
// run out within the tested dates, while a billion quarter hours last over 28000 years and do not.
const std::vector<Series> kSeries = {
    {"Every second", "20000101T000000", "FREQ=SECONDLY;COUNT=1000000000"},
    {"Every second, no end", "20000101T000000", "FREQ=SECONDLY"},
    {"Quarter hours", "19950101T000000", "FREQ=MINUTELY;INTERVAL=15;COUNT=1000000000"},
    {"Every minute at 30 seconds", "19990615T120030", "FREQ=MINUTELY"},
};

// The calendar the reproducer needs, written out by the test.
std::string calendarText(const std::vector<Series>& all) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday tests//EN\r\n";
    for (const Series& series : all)
        text += std::string("BEGIN:VEVENT\r\nUID:") + series.subject + "\r\nDTSTART:" + series.start +
                "\r\nRRULE:" + series.rule + "\r\nSUMMARY:" + series.subject + "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// One expected answer: the number of occurrences from "from" up to but not including "to", both in
// wall seconds, and the text of the first and last start.
struct Query {
    const char* subject;
    int64_t from, to;
    int64_t count;
    const char* first;
    const char* last;
};

// Declared ahead because expectQueries in the fixture uses it.
std::string textOf(int64_t wall);

// load puts a calendar on the device and keeps the parsed result; seen reduces a range query to a
// count and two times; expectQueries compares that with a table. Reducing matters because a single
// answer can hold millions of occurrences.
class SubDailySeries : public testing::Test {
protected:
    void load(const std::vector<Series>& all) {
        const auto path = device_.path() / "seconds.ics";
        // The temporary stream is closed at the end of this statement, before loadCalendar opens
        // the file.
        std::ofstream(path, std::ios::binary) << calendarText(all);
        loaded_ = pim::loadCalendar(path.string());
        ASSERT_NE(loaded_.calendar, nullptr) << loaded_.message;
    }

    struct Seen {
        int64_t count = 0;
        int64_t first = 0;
        int64_t last = 0;
    };
    // First and last follow the order in which query returns the occurrences, so an answer out of
    // order shows up as wrong ends. With no match all three fields stay 0.
    Seen seen(const char* subject, int64_t from, int64_t to) const {
        Seen result;
        for (const pim::Occurrence& occurrence : loaded_.calendar->query(zone_, from, to, true)) {
            // Other series in the same calendar are skipped. Widening char by char is enough
            // because the subjects are plain ASCII.
            if (*occurrence.subject != std::u16string(subject, subject + std::strlen(subject))) continue;
            if (result.count++ == 0) result.first = occurrence.start;
            result.last = occurrence.start;
        }
        return result;
    }

    void expectQueries(const std::vector<Query>& queries) const {
        for (const Query& query : queries) {
            const Seen found = seen(query.subject, query.from, query.to);
            // Names the series and range in the failure messages of the three checks below.
            SCOPED_TRACE(std::string(query.subject) + " from " + textOf(query.from));
            EXPECT_EQ(found.count, query.count);
            EXPECT_EQ(textOf(found.first), query.first);
            EXPECT_EQ(textOf(found.last), query.last);
        }
    }

    TempDevice device_;
    pim::LoadResult loaded_;
    const pim::ZonePtr zone_ = pim::systemZone("Europe/Berlin");
};

std::string textOf(int64_t wall) {
    const pim::CivilTime time = pim::civilFromWall(wall);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(time.year), time.month, time.day,
                  time.hour, time.minute, time.second);
    return text;
}

int64_t at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return pim::wallSeconds(year, month, day, hour, minute, second);
}

TEST_F(SubDailySeries, AMonthOfSecondsIsShownWhole) {
    // About 847 million occurrences, 9801 days of them, come before this month, and the count of a
    // billion is not yet used up at its end.
    load({kSeries[0]});
    // November 2026 has 30 days of 86400 seconds.
    const Seen month = seen("Every second", at(2026, 11, 1), at(2026, 12, 1));
    // Berlin's clocks do not change in November, so no hour is missing or doubled. The last start
    // is one second before the exclusive end.
    EXPECT_EQ(month.count, 30 * 86400);
    EXPECT_EQ(textOf(month.first), "2026-11-01 00:00:00");
    EXPECT_EQ(textOf(month.last), "2026-11-30 23:59:59");
}

TEST_F(SubDailySeries, ADayOfEachSeries) {
    load(kSeries);
    // A full day holds 86400 seconds, 96 quarter hours or 1440 minutes. On 2031-09-09 the counted
    // series still has seconds 0 to 6399, which makes 6400 occurrences with the last at 01:46:39,
    // while the endless one fills the day.
    const std::vector<Query> queries = {
        {"Every second", at(2026, 11, 5), at(2026, 11, 6), 86400, "2026-11-05 00:00:00",
         "2026-11-05 23:59:59"},
        {"Every second, no end", at(2026, 11, 5), at(2026, 11, 6), 86400, "2026-11-05 00:00:00",
         "2026-11-05 23:59:59"},
        {"Quarter hours", at(2026, 11, 6), at(2026, 11, 7), 96, "2026-11-06 00:00:00", "2026-11-06 23:45:00"},
        {"Every minute at 30 seconds", at(2026, 11, 6), at(2026, 11, 7), 1440, "2026-11-06 00:00:30",
         "2026-11-06 23:59:30"},
        // A billion seconds from 2000 end 11574 days, 1 hour, 46 minutes
        // and 39 seconds on.
        {"Every second", at(2031, 9, 9), at(2031, 9, 10), 6400, "2031-09-09 00:00:00", "2031-09-09 01:46:39"},
        {"Every second, no end", at(2031, 9, 9), at(2031, 9, 10), 86400, "2031-09-09 00:00:00",
         "2031-09-09 23:59:59"},
    };
    expectQueries(queries);
    // The count alone is checked, since an empty answer has no first or last start.
    EXPECT_EQ(seen("Every second", at(2031, 9, 10), at(2031, 9, 11)).count, 0) << "after the billionth";
}

TEST_F(SubDailySeries, AMonthOfMinutes) {
    load({kSeries[2], kSeries[3]});
    // The expected starts keep the phase of DTSTART: a series begun at 12:00:30 in 1999 still
    // falls on second 30, so the first of the month is 00:00:30 and the last 23:59:30, giving 31 *
    // 1440 = 44640 in December.
    const std::vector<Query> queries = {
        {"Quarter hours", at(2026, 11, 1), at(2026, 12, 1), 30 * 96, "2026-11-01 00:00:00",
         "2026-11-30 23:45:00"},
        {"Every minute at 30 seconds", at(2026, 12, 1), at(2027, 1, 1), 31 * 1440, "2026-12-01 00:00:30",
         "2026-12-31 23:59:30"},
    };
    expectQueries(queries);
}

} // namespace
