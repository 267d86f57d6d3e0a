/*
 * Sets the device's clock and zone through wce::host, then reads them back through GetLocalTime,
 * GetSystemTime and GetTickCount. The fixture puts the device in Europe/Berlin, and the tests
 * freeze the clock at a local time, so that expected texts can be exact to the millisecond. Clock
 * and zone outlast a fixture object, so both are set afresh before anything is read.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "clock/device_clock.h"
#include "steady_thread.h"
#include "wce/host.h"

namespace {

// The field widths are minimums: a refused value such as 1000 milliseconds prints in full. Even
// with five digits in each of the eight fields the text is 57 characters, so 64 hold it.
std::string show(const SYSTEMTIME& t) {
    char text[64];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u (weekday %u)", t.wYear, t.wMonth, t.wDay,
             t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

SYSTEMTIME localNow() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t;
}

SYSTEMTIME systemNow() {
    SYSTEMTIME t{};
    GetSystemTime(&t);
    return t;
}

class DeviceClock : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test reads Berlin times in
    // another zone.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(wce::host::setTimeZone("Europe/Berlin", &error)) << error;
    }
    // The time is local to the zone in force at the call: 09:30 in January in Berlin freezes the
    // instant 08:30 UTC.
    void freeze(int year, int month, int day, int hour, int minute, int second) {
        std::string error;
        ASSERT_TRUE(wce::host::freezeClock(year, month, day, hour, minute, second, &error)) << error;
    }
};

TEST_F(DeviceClock, FrozenClockMovesOnlyWhenAdvanced) {
    freeze(2026, 1, 15, 9, 30, 0);
    EXPECT_TRUE(wce::host::clockFrozen());
    EXPECT_EQ(show(localNow()), "2026-01-15 09:30:00.000 (weekday 4)");
    EXPECT_EQ(show(systemNow()), "2026-01-15 08:30:00.000 (weekday 4)");
    // clockNow counts whole seconds since 1970 in UTC, whatever the zone.
    EXPECT_EQ(wce::host::clockNow(), 1768465800) << "2026-01-15 08:30:00 UTC";

    DWORD ticks = GetTickCount();
    Sleep(2000);
    EXPECT_EQ(show(localNow()), "2026-01-15 09:30:00.000 (weekday 4)") << "Sleep moved a frozen clock";
    EXPECT_EQ(GetTickCount(), ticks);

    // 54090 seconds are 15:01:30, enough to pass midnight, so the date and the weekday have to
    // follow.
    wce::host::advanceClock(15 * 3600 + 90);
    EXPECT_EQ(show(localNow()), "2026-01-16 00:31:30.000 (weekday 5)");
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_EQ(GetTickCount() - ticks, DWORD{(15 * 3600 + 90) * 1000});
}

TEST_F(DeviceClock, SettingTheClockBackMovesLocalTimeButNotTheTickCount) {
    freeze(2026, 5, 4, 10, 30, 0);
    DWORD ticks = GetTickCount();
    std::string error;
    ASSERT_TRUE(wce::host::setClock(2026, 5, 4, 9, 30, 0, &error)) << error;
    EXPECT_EQ(show(localNow()), "2026-05-04 09:30:00.000 (weekday 1)");
    EXPECT_EQ(show(systemNow()), "2026-05-04 07:30:00.000 (weekday 1)") << "CEST is UTC+2";

    // The third member is the weekday. It is given as 0 although 31 December 2025 is a Wednesday:
    // the call ignores it, and the reading shows 3, worked out from the date.
    SYSTEMTIME earlier = {2025, 12, 0, 31, 23, 59, 58, 250};
    ASSERT_TRUE(SetLocalTime(&earlier));
    EXPECT_EQ(show(localNow()), "2025-12-31 23:59:58.250 (weekday 3)");
    // A negative step moves the clock back and keeps its 250 milliseconds, but takes nothing off
    // the tick count.
    wce::host::advanceClock(-3600);
    EXPECT_EQ(show(localNow()), "2025-12-31 22:59:58.250 (weekday 3)");
    EXPECT_EQ(GetTickCount(), ticks) << "only time that passes moves the tick count";
}

TEST_F(DeviceClock, ImpossibleTimesAreRefused) {
    freeze(2026, 5, 4, 10, 30, 0);
    // Each row has one impossible field, among them 29 February in a year that is not a leap year.
    // The third number, the weekday, is 0 throughout and plays no part.
    const SYSTEMTIME bad[] = {
        {2026, 13, 0, 1, 0, 0, 0, 0}, {2027, 2, 0, 29, 0, 0, 0, 0}, {2026, 4, 0, 31, 0, 0, 0, 0},
        {2026, 1, 0, 1, 24, 0, 0, 0}, {2026, 1, 0, 1, 0, 60, 0, 0}, {2026, 1, 0, 1, 0, 0, 0, 1000},
        {2026, 0, 0, 1, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const SYSTEMTIME& t : bad) {
        // Cleared for each row, so that an error left by the row before can't pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(SetLocalTime(&t)) << show(t);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER}) << show(t);
    }
    EXPECT_FALSE(SetLocalTime(nullptr));
    std::string error;
    EXPECT_FALSE(wce::host::setClock(2026, 2, 30, 0, 0, 0, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(show(localNow()), "2026-05-04 10:30:00.000 (weekday 1)") << "a refused time changed the clock";
}

// 2026-03-29 02:00 CET jumps to 03:00 CEST; 2026-10-25 03:00 CEST falls back to 02:00 CET.
TEST_F(DeviceClock, BerlinDaylightSavingChanges) {
    struct Case {
        int month, day, hour, minute;
        const char* local;  // what the device then reads
        const char* system; // UTC
    } cases[] = {
        {3, 29, 1, 30, "2026-03-29 01:30:00.000 (weekday 0)", "2026-03-29 00:30:00.000 (weekday 0)"},
        // In the gap: read with the offset before it (CET), so it shows as 03:30 CEST.
        {3, 29, 2, 30, "2026-03-29 03:30:00.000 (weekday 0)", "2026-03-29 01:30:00.000 (weekday 0)"},
        {3, 29, 3, 30, "2026-03-29 03:30:00.000 (weekday 0)", "2026-03-29 01:30:00.000 (weekday 0)"},
        // Occurs twice: the first occurrence, still in CEST.
        {10, 25, 2, 30, "2026-10-25 02:30:00.000 (weekday 0)", "2026-10-25 00:30:00.000 (weekday 0)"},
        {10, 25, 3, 30, "2026-10-25 03:30:00.000 (weekday 0)", "2026-10-25 02:30:00.000 (weekday 0)"},
    };
    // 02:30 and 03:30 on 29 March freeze the same instant, so the expected UTC text repeats there.
    for (const Case& c : cases) {
        freeze(2026, c.month, c.day, c.hour, c.minute, 0);
        EXPECT_EQ(show(localNow()), c.local)
            << "frozen at local " << c.month << "-" << c.day << " " << c.hour;
        EXPECT_EQ(show(systemNow()), c.system)
            << "frozen at local " << c.month << "-" << c.day << " " << c.hour;
    }

    // An hour after the first 02:30 in October comes the second one, now in CET.
    freeze(2026, 10, 25, 2, 30, 0);
    // From 00:30 to 01:30 UTC: the local text stays 02:30, so only the UTC reading and the
    // daylight flag tell the two apart.
    wce::host::advanceClock(3600);
    EXPECT_EQ(show(localNow()), "2026-10-25 02:30:00.000 (weekday 0)");
    EXPECT_EQ(show(systemNow()), "2026-10-25 01:30:00.000 (weekday 0)");
    // utcToLocal takes milliseconds and clockNow gives seconds, hence the factor. Taking off 3600
    // goes back to the first 02:30.
    EXPECT_FALSE(wce::clock::utcToLocal(wce::host::clockNow() * 1000).daylight);
    EXPECT_TRUE(wce::clock::utcToLocal((wce::host::clockNow() - 3600) * 1000).daylight);
}

// A thread that stays up and reads the frozen clock before and after each
// change of zone: the same instant, each time in the zone of the moment.
TEST_F(DeviceClock, AnotherThreadReadsTheClockInTheZoneOfTheMoment) {
    freeze(2026, 7, 1, 12, 0, 0);
    SteadyThread other;
    // The text is returned as soon as run is back, so this relies on run waiting until the other
    // thread has finished the work.
    const auto ask = [&other] {
        std::string seen;
        other.run([&] { seen = show(localNow()); });
        return seen;
    };
    EXPECT_EQ(ask(), "2026-07-01 12:00:00.000 (weekday 3)");
    std::string error;
    // Noon CEST is 10:00 UTC, which is 19:00 in Tokyo and, with summer time, 06:00 in New York.
    ASSERT_TRUE(wce::host::setTimeZone("Asia/Tokyo", &error)) << error;
    EXPECT_EQ(ask(), "2026-07-01 19:00:00.000 (weekday 3)");
    ASSERT_TRUE(wce::host::setTimeZone("America/New_York", &error)) << error;
    EXPECT_EQ(ask(), "2026-07-01 06:00:00.000 (weekday 3)");
}

TEST_F(DeviceClock, TheZoneIsTheDevicesNotTheMachines) {
    freeze(2026, 7, 1, 12, 0, 0);
    int64_t instant = wce::host::clockNow();
    EXPECT_EQ(show(localNow()), "2026-07-01 12:00:00.000 (weekday 3)");
    std::string error;
    ASSERT_TRUE(wce::host::setTimeZone("Asia/Tokyo", &error)) << error;
    EXPECT_EQ(wce::host::timeZone(), "Asia/Tokyo");
    EXPECT_EQ(wce::host::clockNow(), instant) << "changing the zone moved the instant";
    EXPECT_EQ(show(localNow()), "2026-07-01 19:00:00.000 (weekday 3)");

    // The message has to name the zone that was asked for, and Tokyo has to stay in force.
    EXPECT_FALSE(wce::host::setTimeZone("Mars/Olympus_Mons", &error));
    EXPECT_NE(error.find("Mars/Olympus_Mons"), std::string::npos) << error;
    EXPECT_EQ(wce::host::timeZone(), "Asia/Tokyo") << "a refused zone replaced the device's";
}

} // namespace
