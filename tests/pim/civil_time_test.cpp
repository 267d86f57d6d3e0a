// Wall times as the object model's day numbers, on both sides of 1970 and
// of 1899-12-30, where the numbers stop being continuous.
#include <cstdint>

#include <gtest/gtest.h>

#include "store/civil_time.h"

namespace {

TEST(OleDateFromWall, CountsDaysFrom1899WithTheTimeRunningForward) {
    constexpr int64_t day = pim::kSecondsPerDay;
    // 1899-12-30 00:00 as a wall time.
    constexpr int64_t epoch = -25569 * day;
    const struct {
        int64_t wall;
        double date;
    } cases[] = {
        {0, 25569.0},
        {1, 25569.0 + 1.0 / 86400},
        {day - 1, 25569.0 + 86399.0 / 86400},
        {-1, 25568.0 + 86399.0 / 86400},
        {-day, 25568.0},
        {-day - 1, 25567.0 + 86399.0 / 86400},
        {epoch, 0.0},
        {epoch + day / 4, 0.25},
        {epoch - 1, -1.0 - 86399.0 / 86400},
        {epoch - day / 4, -1.75},
        {epoch - day - day / 4 * 3, -2.25},
        {epoch - 2 * day, -2.0},
        // 0100-01-01, 2008-11-05 09:00:30, 9999-12-31 12:00.
        {pim::wallSeconds(100, 1, 1, 0, 0, 0), -657434.0},
        {pim::wallSeconds(2008, 11, 5, 9, 0, 30), 39757.0 + 32430.0 / 86400},
        {pim::wallSeconds(9999, 12, 31, 12, 0, 0), 2958465.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pim::oleDateFromWall(c.wall), c.date) << c.wall;
        // And back, to the second.
        EXPECT_EQ(pim::wallFromOleDate(c.date), c.wall) << c.wall;
    }
}

} // namespace
