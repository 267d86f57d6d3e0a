// The sample calendar the demo shows by default must look busy in any month.
#include <gtest/gtest.h>

#include <map>

#include "store/calendar_cache.h"
#include "store/civil_time.h"

namespace {

// Loads the sample once, then sorts each month's occurrences by the day they start on and checks
// that the counts are high and varied enough. The years run from 2000 to 2040 in steps of four, so
// each February tested has 29 days.
TEST(SampleCalendar, EveryMonthHasAllKindsOfDays) {
    testing::internal::CaptureStderr();
    pim::LoadResult loaded = pim::loadCalendar(WCE_SOURCE_DIR "/examples/sample-calendar.ics");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the sample reads without warnings";
    ASSERT_NE(loaded.calendar, nullptr) << loaded.message;
    const pim::ZonePtr zone = pim::systemZone("Europe/Ljubljana");
    for (int year = 2000; year <= 2040; year += 4) {
        for (int month = 1; month <= 12; ++month) {
            const int64_t from = pim::wallSeconds(year, month, 1, 0, 0, 0);
            // December carries into the next year: for 2000, 12 / 12 adds one year and 12 % 12 + 1
            // gives month 1.
            const int64_t to = pim::wallSeconds(year + month / 12, month % 12 + 1, 1, 0, 0, 0);
            const auto found = loaded.calendar->query(zone, from, to, true);
            std::map<int64_t, int> perDay;
            bool allDay = false, multiDay = false;
            for (const pim::Occurrence& occurrence : found) {
                // An event over several days counts on its first day only.
                ++perDay[pim::floorDiv(occurrence.start, pim::kSecondsPerDay)];
                allDay = allDay || occurrence.allDay;
                // Strictly longer than a day, so an ordinary all-day event of exactly 24 hours
                // does not pass for a multi-day one.
                multiDay = multiDay || occurrence.end - occurrence.start > pim::kSecondsPerDay;
            }
            // With the default limits (2 and 3) the month shows marks of every colour.
            int busyDays = 0, singleDays = 0, doubleDays = 0;
            for (const auto& [day, count] : perDay) {
                busyDays += count >= 3;
                singleDays += count == 1;
                doubleDays += count == 2;
            }
            SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
            EXPECT_GE(found.size(), 40u);
            EXPECT_GE(perDay.size(), 25u) << "days with something on";
            EXPECT_GE(busyDays, 4) << "days with three or more";
            EXPECT_GE(singleDays, 1) << "days with exactly one";
            EXPECT_GE(doubleDays, 1) << "days with exactly two";
            EXPECT_TRUE(allDay);
            EXPECT_TRUE(multiDay);
        }
    }
}

} // namespace
