#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"
#include "wce/host.h"

namespace {

SYSTEMTIME systemTime(const nlohmann::json& fields) {
    SYSTEMTIME time{};
    time.wYear = fields["wYear"];
    time.wMonth = fields["wMonth"];
    time.wDayOfWeek = fields["wDayOfWeek"];
    time.wDay = fields["wDay"];
    time.wHour = fields["wHour"];
    time.wMinute = fields["wMinute"];
    time.wSecond = fields["wSecond"];
    time.wMilliseconds = fields["wMilliseconds"];
    return time;
}

std::string show(const SYSTEMTIME& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

// Every recorded case, including Wine's normalisation of fields past their
// end (31 April is 1 May, hour 24 the next midnight), month 0 and day 0 as
// the last month and day before, and the 1950..2049 window for two-digit
// years. Windows' own OLE Automation rolls fields over the same way; the
// caller relies only on such dates failing a round trip, which they do.
TEST(SystemTimeToVariantTime, MatchesTheRecordedConversions) {
    const nlohmann::json data = conformance("oleaut.json");
    for (const auto& c : data["SystemTimeToVariantTime"]) {
        SYSTEMTIME time = systemTime(c["in"]);
        DATE date = -12345;
        const INT ret = SystemTimeToVariantTime(&time, &date);
        EXPECT_EQ(ret, c["ret"].get<int>()) << c["case"];
        if (c["ret"] == 1) {
            const double expected = std::stod(c["vtime"].get<std::string>());
            EXPECT_EQ(date, expected) << c["case"] << ": got " << date << ", expected " << expected;
        } else {
            EXPECT_EQ(date, -12345) << c["case"] << ": a failed call must not write the date";
        }
    }
}

// Wine reports the unrounded day's weekday (Wednesday) for 39757.9999999,
// which rounds to Thursday 2008-11-06; Windows gives the weekday of the date
// it returns, and so does this platform.
TEST(VariantTimeToSystemTime, MatchesTheRecordedConversions) {
    const nlohmann::json data = conformance("oleaut.json");
    for (const auto& c : data["VariantTimeToSystemTime"]) {
        const double date = std::stod(c["in"].get<std::string>());
        SYSTEMTIME time;
        std::memset(&time, 0xAB, sizeof time);
        const INT ret = VariantTimeToSystemTime(date, &time);
        ASSERT_EQ(ret, c["ret"].get<int>()) << c["case"];
        if (ret == 0) {
            EXPECT_EQ(time.wYear, 0xABAB) << c["case"] << ": a failed call must not write the time";
            continue;
        }
        SYSTEMTIME expected = systemTime(c["out"]);
        if (expected.wYear == 2008 && expected.wDay == 6) expected.wDayOfWeek = 4;
        EXPECT_EQ(show(time), show(expected)) << c["case"];
    }
}

// Walks whole days across both ends of the range and across day 0, where the
// stored numbers stop being continuous: each date must come back unchanged
// and the weekday must advance by one each day.
TEST(VariantTime, RoundTripsEveryDayAndTimeAcrossTheRange) {
    const struct {
        int64_t first, last;
    } spans[] = {{-657434, -657000}, {-800, 800}, {39000, 40500}, {2958000, 2958465}};
    for (const auto& span : spans) {
        int previousWeekday = -1;
        for (int64_t day = span.first; day <= span.last; ++day) {
            for (double fraction : {0.0, 0.25, 0.75}) {
                const double date = day >= 0 ? double(day) + fraction : double(day) - fraction;
                SYSTEMTIME time;
                ASSERT_TRUE(VariantTimeToSystemTime(date, &time)) << date;
                DATE back = 0;
                ASSERT_TRUE(SystemTimeToVariantTime(&time, &back)) << show(time);
                ASSERT_EQ(back, date) << show(time);
                if (fraction != 0.0) continue;
                if (previousWeekday >= 0) {
                    ASSERT_EQ(time.wDayOfWeek, (previousWeekday + 1) % 7) << show(time);
                }
                previousWeekday = time.wDayOfWeek;
            }
        }
    }
}

TEST(VariantTime, NegativeDaysCountBackWhileTheTimeRunsForward) {
    const struct {
        double date;
        const char* expected;
    } cases[] = {
        {-1.25, "1899-12-29 06:00:00.000 dow 5"},
        {-1.75, "1899-12-29 18:00:00.000 dow 5"},
        {-2.0, "1899-12-28 00:00:00.000 dow 4"},
        // Rounding a time of day up to midnight gives the following day on
        // both sides of zero.
        {-1.9999999, "1899-12-30 00:00:00.000 dow 6"},
        {-0.9999999, "1899-12-31 00:00:00.000 dow 0"},
    };
    for (const auto& c : cases) {
        SYSTEMTIME time;
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &time)) << c.date;
        EXPECT_EQ(show(time), c.expected) << c.date;
    }
}

// A list asks for its items' dates in turn, over and over: several times of
// one day (one of them rounds up to the next midnight), the neighbouring
// days, the same day before 1899-12-30, and dates far apart. Each answer is
// the date's own, in whatever order it is asked, and so is the date made
// from each answer's fields.
TEST(VariantTime, DatesAskedInTurnEachGetTheirOwnFields) {
    const struct {
        double date;
        const char* expected;
    } cases[] = {
        {39757.375, "2008-11-05 09:00:00.000 dow 3"},  {39757.75, "2008-11-05 18:00:00.000 dow 3"},
        {39757.0, "2008-11-05 00:00:00.000 dow 3"},    {39757.99999999, "2008-11-06 00:00:00.000 dow 4"},
        {39757.9999, "2008-11-05 23:59:51.000 dow 3"}, {39758.375, "2008-11-06 09:00:00.000 dow 4"},
        {39756.375, "2008-11-04 09:00:00.000 dow 2"},  {-1.25, "1899-12-29 06:00:00.000 dow 5"},
        {1.25, "1899-12-31 06:00:00.000 dow 0"},       {-1.75, "1899-12-29 18:00:00.000 dow 5"},
        {2958465.5, "9999-12-31 12:00:00.000 dow 5"},  {-657434.0, "0100-01-01 00:00:00.000 dow 5"},
    };
    const size_t count = std::size(cases);
    // Forwards, backwards and by strides, so that each date follows others
    // of its own day and of other days.
    for (size_t stride : {1, 5, 7}) {
        for (size_t step = 0; step < 2 * count; ++step) {
            const auto& c =
                cases[stride == 1 && step >= count ? 2 * count - 1 - step : step * stride % count];
            SYSTEMTIME time;
            ASSERT_TRUE(VariantTimeToSystemTime(c.date, &time)) << c.date;
            EXPECT_EQ(show(time), c.expected) << c.date << ", stride " << stride << ", step " << step;
            // And back: the date of those fields gives the same fields.
            DATE back = 0;
            ASSERT_TRUE(SystemTimeToVariantTime(&time, &back)) << show(time);
            SYSTEMTIME again;
            ASSERT_TRUE(VariantTimeToSystemTime(back, &again)) << back;
            EXPECT_EQ(show(again), c.expected) << back << ", stride " << stride << ", step " << step;
        }
    }
}

// What a thread keeps starts out empty for every thread: whichever date a
// thread asks for first, 0 among them, gets its own fields, and so do the
// dates it asks for next.
TEST(VariantTime, EachThreadsFirstDatesGetTheirOwnFields) {
    const struct {
        double date;
        const char* expected;
    } cases[] = {
        {0.0, "1899-12-30 00:00:00.000 dow 6"},       {-0.0, "1899-12-30 00:00:00.000 dow 6"},
        {0.5, "1899-12-30 12:00:00.000 dow 6"},       {1.0, "1899-12-31 00:00:00.000 dow 0"},
        {39757.375, "2008-11-05 09:00:00.000 dow 3"}, {-1.25, "1899-12-29 06:00:00.000 dow 5"},
    };
    for (const auto& first : cases) {
        std::vector<std::string> got;
        std::thread([&] {
            for (const auto& c : {first, cases[0], cases[2], cases[4], first}) {
                SYSTEMTIME time;
                got.push_back(VariantTimeToSystemTime(c.date, &time) ? show(time) : "refused");
            }
        }).join();
        EXPECT_EQ(got, (std::vector<std::string>{first.expected, cases[0].expected, cases[2].expected,
                                                 cases[4].expected, first.expected}))
            << "first " << first.date;
    }
}

TEST(VariantTime, RefusesValuesThatAreNoDate) {
    SYSTEMTIME time{};
    for (double date : {double(NAN), double(INFINITY), -double(INFINITY), 2958465.9999999, 1e300}) {
        EXPECT_FALSE(VariantTimeToSystemTime(date, &time)) << date;
    }
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
    DATE out = 0;
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &out));
}

TEST(VariantTime, ArmedFaultsFailWithoutWriting) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("SystemTimeToVariantTime:1,VariantTimeToSystemTime", &error)) << error;
    SYSTEMTIME time{2008, 11, 0, 5, 12, 0, 0, 0};
    DATE date = -1;
    EXPECT_FALSE(SystemTimeToVariantTime(&time, &date));
    EXPECT_EQ(date, -1);
    EXPECT_TRUE(SystemTimeToVariantTime(&time, &date)) << "only the first call was to fail";
    SYSTEMTIME out{};
    EXPECT_FALSE(VariantTimeToSystemTime(39757.5, &out));
    EXPECT_EQ(out.wYear, 0);
    wce::host::disarmFaults();
}

} // namespace
