#include <gtest/gtest.h>

#include <tchar.h>
#include <windows.h>

#include <string>
#include <thread>

#include "wce/host.h"

namespace {

// Prints the raw fields of tm: years from 1900, months and days of the year from 0, weekdays from
// Sunday as 0. So 2008-11-05 reads year+108 mon10 day5.
std::string show(const struct tm* t) {
    if (!t) return "null";
    char text[96];
    snprintf(text, sizeof text, "year+%d mon%d day%d %02d:%02d:%02d wday%d yday%d dst%d", t->tm_year,
             t->tm_mon, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, t->tm_wday, t->tm_yday, t->tm_isdst);
    return text;
}

class RuntimeTime : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(wce::host::setTimeZone("Europe/Berlin", &error)) << error;
    }
};

TEST_F(RuntimeTime, TimeIsTheDeviceClockInWholeSeconds) {
    std::string error;
    ASSERT_TRUE(wce::host::freezeClock(2008, 11, 5, 10, 15, 30, &error)) << error;
    __time64_t stored = 0;
    EXPECT_EQ(_time64(&stored), 1225876530) << "2008-11-05 09:15:30 UTC";
    EXPECT_EQ(stored, 1225876530);
    // A null pointer just means that nothing is stored. The clock is frozen, so the two readings
    // cannot differ by a second.
    EXPECT_EQ(_time64(nullptr), wce::host::clockNow());
}

TEST_F(RuntimeTime, LocalAndUniversalBreakdown) {
    // The upper limit is judged in UTC: 32535215999 is the last second of the year 3000 there and
    // is converted, although Berlin is already in 3001.
    struct Case {
        __time64_t time;
        const char* local;
        const char* universal;
    } cases[] = {
        {0, "year+70 mon0 day1 01:00:00 wday4 yday0 dst0", "year+70 mon0 day1 00:00:00 wday4 yday0 dst0"},
        {1225876530, "year+108 mon10 day5 10:15:30 wday3 yday309 dst0",
         "year+108 mon10 day5 09:15:30 wday3 yday309 dst0"},
        {1782907200, "year+126 mon6 day1 14:00:00 wday3 yday181 dst1",
         "year+126 mon6 day1 12:00:00 wday3 yday181 dst0"},
        // 2028-02-29, a leap day, one second before midnight in Berlin.
        {1835477999, "year+128 mon1 day29 23:59:59 wday2 yday59 dst0",
         "year+128 mon1 day29 22:59:59 wday2 yday59 dst0"},
        // The last second the runtime converts.
        {32535215999, "year+1101 mon0 day1 00:59:59 wday4 yday0 dst0",
         "year+1100 mon11 day31 23:59:59 wday3 yday364 dst0"},
        // Before 1970 and after the year 3000 nothing is converted.
        {-1, "null", "null"},
        {32535216000, "null", "null"},
    };
    for (const Case& c : cases) {
        // Both functions return the same per-thread buffer, so show copies the fields to text
        // before the next call overwrites them.
        EXPECT_EQ(show(_localtime64(&c.time)), c.local) << "time " << c.time;
        EXPECT_EQ(show(_gmtime64(&c.time)), c.universal) << "time " << c.time;
    }
    EXPECT_EQ(_localtime64(nullptr), nullptr);
}

TEST_F(RuntimeTime, EachThreadHasItsOwnBuffer) {
    __time64_t winter = 1225876530;
    struct tm* mine = _localtime64(&winter);
    ASSERT_NE(mine, nullptr);
    struct tm* theirs = nullptr;
    std::thread other([&] {
        __time64_t summer = 1782907200;
        theirs = _localtime64(&summer);
    });
    other.join();
    // After the join their pointer is compared but not followed, since the thread whose buffer it
    // named has ended.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(show(mine), "year+108 mon10 day5 10:15:30 wday3 yday309 dst0") << "another thread overwrote it";
    // Within a thread the runtime reuses its one buffer, as Windows' does.
    EXPECT_EQ(_gmtime64(&winter), mine);
}

// The same instant asked again, after the caller wrote over the buffer,
// after a universal breakdown that shares it, and after the device zone
// changed: each answer is the local time of that instant in the zone of the
// moment.
TEST_F(RuntimeTime, TheSameInstantAskedAgainIsBrokenDownAfresh) {
    const __time64_t instant = 1225876530;
    const std::string berlin = "year+108 mon10 day5 10:15:30 wday3 yday309 dst0";
    struct tm* local = _localtime64(&instant);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(show(local), berlin);
    local->tm_hour = 23;
    local->tm_mday = 1;
    EXPECT_EQ(show(_localtime64(&instant)), berlin) << "after the caller wrote over the buffer";
    EXPECT_EQ(show(_gmtime64(&instant)), "year+108 mon10 day5 09:15:30 wday3 yday309 dst0");
    EXPECT_EQ(show(_localtime64(&instant)), berlin) << "after a universal breakdown";

    std::string error;
    ASSERT_TRUE(wce::host::setTimeZone("Asia/Tokyo", &error)) << error;
    EXPECT_EQ(show(_localtime64(&instant)), "year+108 mon10 day5 18:15:30 wday3 yday309 dst0")
        << "after the zone changed";
    ASSERT_TRUE(wce::host::setTimeZone("Europe/Berlin", &error)) << error;
    EXPECT_EQ(show(_localtime64(&instant)), berlin) << "after it changed back";
}

} // namespace
