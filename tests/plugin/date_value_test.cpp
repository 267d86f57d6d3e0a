/*
 * Checks date values, spans and their conversions against fixed tables. Most cases build a
 * DateValue through at(), whose status travels with the value, so impossible dates can be passed
 * on to accessors, formatting and month stepping. Day numbers before the epoch get special
 * attention, because their fraction counts forward from a negative whole day and plain subtraction
 * would go wrong. The last two tests change the host's locale or time zone and end by setting
 * en-US or UTC again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/date_value.h"
#include "wce/host.h"

namespace {

// An aggregate without constructors, so table rows and calls to at() can be written as braced
// lists in this order.
struct Fields {
    int year, month, day, hour, minute, second;
};

// Drops the status that setDateTime returns; a caller that needs it reads value.status. Impossible
// fields therefore give a DateValue marked invalid, not a failure here.
DateValue at(Fields f) {
    DateValue value;
    value.setDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return value;
}

TEST(DateValue, OnlyFieldsThatNameARealDateAreValid) {
    struct Case {
        Fields fields;
        // The rows cover leap years (29 February exists in 2008, not in 2007), a negative value in
        // each field, and the years 100 and 9999 as accepted extremes.
        bool valid;
    } cases[] = {
        {{2008, 2, 29, 0, 0, 0}, true},     {{2007, 2, 29, 0, 0, 0}, false},
        {{2008, 4, 31, 0, 0, 0}, false},    {{2008, 11, 5, 25, 0, 0}, false},
        {{2008, 11, 5, 23, 59, 59}, true},  {{-1, 0, 1, 0, 0, 0}, false},
        {{2008, -1, 5, 0, 0, 0}, false},    {{2008, 11, -1, 0, 0, 0}, false},
        {{2008, 11, 5, -1, 0, 0}, false},   {{2008, 11, 5, 0, -1, 0}, false},
        {{2008, 11, 5, 0, 0, -1}, false},   {{100, 1, 1, 0, 0, 0}, true},
        {{9999, 12, 31, 23, 59, 59}, true},
    };
    for (const auto& c : cases) {
        DateValue value;
        DateStatus status = value.setDateTime(c.fields.year, c.fields.month, c.fields.day, c.fields.hour,
                                              c.fields.minute, c.fields.second);
        EXPECT_EQ(status == DateStatus::valid, c.valid)
            << c.fields.year << "-" << c.fields.month << "-" << c.fields.day << " " << c.fields.hour << ":"
            << c.fields.minute << ":" << c.fields.second;
        // The returned status and the stored one must agree, since at() and the code after it see
        // only the stored one.
        EXPECT_EQ(value.status, status);
    }
}

// Before 1899-12-30 the whole part is negative while the fraction still runs forward through the
// day. 1899-12-29 06:00 is day -1 plus a quarter, written -1.25, but lies at -1 + 0.25 = -0.75 on
// a continuous scale.
TEST(DateValue, DayNumbersFollowTheAutomationConvention) {
    struct Case {
        Fields fields;
        double dayNumber;
        double linear;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0, 0.0},
        {{1899, 12, 31, 12, 0, 0}, 1.5, 1.5},
        {{1899, 12, 29, 6, 0, 0}, -1.25, -0.75},
        {{2008, 11, 5, 10, 15, 0}, 39757.427083333336, 39757.427083333336},
    };
    for (const auto& c : cases) {
        DateValue value = at(c.fields);
        EXPECT_NEAR(value.dayNumber, c.dayNumber, 1e-9) << c.fields.year << "-" << c.fields.day;
        EXPECT_NEAR(linearDays(value.dayNumber), c.linear, 1e-9);
        // Going to the linear scale and back must restore the day number, the negative one
        // included.
        EXPECT_NEAR(fromLinearDays(linearDays(value.dayNumber)), value.dayNumber, 1e-9);
    }
    // The later time of the same day has the larger linear value, although its day number is
    // smaller: -1.75 is 18:00 and gives -1 + 0.75 = -0.25.
    EXPECT_DOUBLE_EQ(linearDays(-1.5), -0.5);
    EXPECT_DOUBLE_EQ(linearDays(-1.75), -0.25);
}

TEST(DateValue, ArithmeticRunsOnLinearDays) {
    DateValue early = at({1899, 12, 29, 6, 0, 0});
    DateValue epoch = at({1899, 12, 30, 0, 0, 0});
    DateSpan span = early - epoch;
    // Subtracting raw day numbers would give -1.25; the true distance from 06:00 to the next
    // midnight is 18 hours, or -0.75 days.
    EXPECT_DOUBLE_EQ(span.days, -0.75);
    EXPECT_EQ(span.status, DateStatus::valid);
    DateValue later = early;
    // Crosses the epoch upwards: -0.75 + 1 = 0.25. Adding 1 to the raw -1.25 would land on -0.25
    // instead.
    later += DateSpan(1, 0, 0, 0);
    EXPECT_NEAR(later.dayNumber, 0.25, 1e-12) << "1899-12-30 06:00";
    // Crosses back down: 0.25 - 1 = -0.75 linear, which must be stored as -1.25 again.
    DateValue back = later - DateSpan(1, 0, 0, 0);
    EXPECT_NEAR(back.dayNumber, -1.25, 1e-12);
}

TEST(DateSpan, TotalMinutesCountsWholeMinutesAfterRoundingToTheSecond) {
    // Five minutes apart at every time of day: the day-number difference is
    // often a hair below 5/1440, the count must still be five.
    for (int second = 0; second < 86400 - 300; second += 7) {
        DateValue a = at({2008, 11, 5, second / 3600, second / 60 % 60, second % 60});
        int later = second + 300;
        DateValue b = at({2008, 11, 5, later / 3600, later / 60 % 60, later % 60});
        // ASSERT stops at the first bad second; EXPECT could print a failure for each of some
        // 12,300 steps.
        ASSERT_EQ((b - a).totalMinutes(), 5.0) << "from second " << second;
        ASSERT_EQ((a - b).totalMinutes(), -5.0) << "from second " << second;
    }
    DateValue ten = at({2008, 11, 5, 10, 0, 0});
    // 299 seconds hold four whole minutes; the seconds are rounded, the minutes are cut off.
    EXPECT_EQ((at({2008, 11, 5, 10, 4, 59}) - ten).totalMinutes(), 4.0);
    // 299.6 seconds round to 300 and make five minutes, while 299.4 round to 299 and make four.
    EXPECT_EQ(DateSpan::ofDays(299.6 / 86400).totalMinutes(), 5.0);
    EXPECT_EQ(DateSpan::ofDays(299.4 / 86400).totalMinutes(), 4.0);
    // A span of years saturates instead of wrapping negative.
    EXPECT_GT(DateSpan::ofDays(3000000.0).totalMinutes(), 5.0);
}

TEST(DateSpan, ConstructionAndLimit) {
    EXPECT_DOUBLE_EQ(DateSpan(-6, 0, 0, 0).days, -6.0);
    EXPECT_EQ(DateSpan(-6, 0, 0, 0).status, DateStatus::valid);
    // Pins the limit from both sides: 3615897 days is the longest span accepted here, one day more
    // is invalid.
    EXPECT_EQ(DateSpan(3615898, 0, 0, 0).status, DateStatus::invalid);
    EXPECT_EQ(DateSpan(3615897, 0, 0, 0).status, DateStatus::valid);
    EXPECT_NEAR(DateSpan(0, 1, 30, 30).days, (3600.0 + 1800.0 + 30.0) / 86400.0, 1e-15);
}

TEST(DateValue, AccessorsAndDayKey) {
    DateValue value = at({2009, 1, 1, 13, 45, 0});
    // The key is year * 10000 + month * 100 + day, so keys sort in date order.
    EXPECT_EQ(value.dayKey(), 20090101);
    EXPECT_EQ(value.year(), 2009);
    EXPECT_EQ(value.month(), 1);
    EXPECT_EQ(value.day(), 1);
    // Days of the week count from Sunday as 1, which makes Wednesday 4.
    EXPECT_EQ(at({2008, 11, 5, 0, 0, 0}).dayOfWeek(), 4) << "a Wednesday";
    DateValue invalid = at({2008, 4, 31, 0, 0, 0});
    EXPECT_EQ(invalid.year(), -1);
    EXPECT_EQ(invalid.month(), -1);
    EXPECT_EQ(invalid.day(), -1);
    EXPECT_EQ(invalid.dayOfWeek(), -1);
    // Each accessor yields -1 for an invalid date, and the key formula then gives -10000 - 100 -
    // 1.
    EXPECT_EQ(invalid.dayKey(), -10101);
    EXPECT_EQ(at({2008, 11, 5, 23, 59, 59}).wholeDays(), at({2008, 11, 5, 0, 0, 0}).wholeDays());
    // The fraction is cut towards zero. Rounding down would give -2, the day before the one that
    // -1.25 names.
    EXPECT_EQ(DateValue::ofDayNumber(-1.25).wholeDays(), -1);
}

// Counts k months on from the month of the date and takes its first day, whatever the day or time
// at the start. 31 January with k = 1 must give 1 February, and 31 December with k = 2 must carry
// the year over to 1 February 2009.
TEST(DateValue, FirstOfFollowingMonth) {
    struct Case {
        Fields from;
        int k;
        int key;
    } cases[] = {
        {{2008, 11, 5, 10, 0, 0}, 1, 20081201}, {{2008, 11, 5, 10, 0, 0}, 2, 20090101},
        {{2008, 12, 1, 0, 0, 0}, 1, 20090101},  {{2008, 12, 31, 23, 59, 59}, 2, 20090201},
        {{2008, 1, 31, 0, 0, 0}, 1, 20080201},  {{2008, 10, 15, 0, 0, 0}, 2, 20081201},
    };
    for (const auto& c : cases) {
        DateValue first = firstOfFollowingMonth(at(c.from), c.k);
        EXPECT_EQ(first.dayKey(), c.key)
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " k=" << c.k;
        EXPECT_EQ(first.dayNumber, double(first.wholeDays())) << "midnight";
    }
    // An invalid start must stay invalid and not turn into some real month.
    EXPECT_EQ(firstOfFollowingMonth(at({2008, 4, 31, 0, 0, 0}), 1).status, DateStatus::invalid);
}

TEST(DateValue, TextsFollowTheUserLocale) {
    std::string error;
    ASSERT_TRUE(wce::host::setLocale("en-US", &error)) << error;
    DateValue value = at({2008, 11, 5, 10, 15, 0});
    EXPECT_EQ(wce::narrow(value.text().c_str()), "11/5/2008 10:15:00 AM");
    EXPECT_EQ(wce::narrow(value.timeText().c_str()), "10:15 AM");
    EXPECT_EQ(wce::narrow(at({2008, 4, 31, 0, 0, 0}).text().c_str()), "Invalid DateTime");
    EXPECT_EQ(wce::narrow(at({2008, 4, 31, 0, 0, 0}).timeText().c_str()), "");
    ASSERT_TRUE(wce::host::setLocale("de-DE", &error)) << error;
    // The same value is formatted again after the switch, so the text must follow the locale in
    // force at the call, not the one at construction.
    EXPECT_EQ(wce::narrow(value.timeText().c_str()), "10:15");
    ASSERT_TRUE(wce::host::setLocale("en-US", &error)) << error;
}

TEST(DateValue, CalendarTimeIsReadInTheDeviceZone) {
    std::string error;
    ASSERT_TRUE(wce::host::setTimeZone("Europe/Ljubljana", &error)) << error;
    // 2008-11-05 09:00:00 UTC is 10:00 in Ljubljana (CET).
    DateValue local = DateValue::fromCalendarTime(1225875600);
    EXPECT_EQ(local.status, DateStatus::valid);
    EXPECT_NEAR(local.dayNumber, at({2008, 11, 5, 10, 0, 0}).dayNumber, 1e-9);
    // Summer time: 2008-07-01 08:00 UTC is 10:00 CEST.
    EXPECT_NEAR(DateValue::fromCalendarTime(1214899200).dayNumber, at({2008, 7, 1, 10, 0, 0}).dayNumber,
                1e-9);
    // A time 400 days before 1970 is refused, and the value is left at day number 0 with an
    // invalid status.
    DateValue before1970 = DateValue::fromCalendarTime(-86400 * 400);
    EXPECT_EQ(before1970.status, DateStatus::invalid);
    EXPECT_EQ(before1970.dayNumber, 0.0);
    ASSERT_TRUE(wce::host::setTimeZone("UTC", &error)) << error;
}

} // namespace
