/*
 * Sends refresh queries to a calendar item while moving the host's clock, and tells a reload from
 * a skipped one by the number of "Initialize data" lines in the log before and after. The item's
 * lastReload carries the state from one query to the next, so the order of queries and clock moves
 * matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin_log_fixture.h"
#include "shell/calendar_item.h"

namespace {

class RefreshPolicyTest : public PluginLogFixture {
protected:
    // Runs one refresh query and says whether it reloaded.
    bool query(CalendarItem& item, LRESULT replyBefore = 7) {
        size_t before = reloads();
        LRESULT reply = replyBefore;
        // The reply is seeded by the caller, so a query that wrote to it would show up in the
        // comparison below.
        item.onQueryRefreshCache(nullptr, &reply);
        EXPECT_EQ(reply, replyBefore) << "the reply is the height handshake's";
        return reloads() > before;
    }
    // Reading the log closes and reopens it, so the count includes the lines written up to this
    // call.
    size_t reloads() { return occurrences(logText(), "Initialize data"); }
};

TEST_F(RefreshPolicyTest, FirstQueryReadsSettingsAndLoadsThenEverySixMinutes) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    EXPECT_EQ(item.lastReload, 0.0);
    EXPECT_TRUE(query(item, 1));
    std::string error;
    DateValue ten;
    ten.setDateTime(2008, 11, 5, 10, 0, 0);
    EXPECT_DOUBLE_EQ(item.lastReload, ten.dayNumber);

    // The clock stands at 359 seconds after the first load, one short of the limit; the next step
    // makes it 360, which already counts as due.
    wce::host::advanceClock(5 * 60 + 59);
    EXPECT_FALSE(query(item)) << "10:05:59";
    wce::host::advanceClock(1);
    EXPECT_TRUE(query(item)) << "10:06:00";
    DateValue sixPast;
    sixPast.setDateTime(2008, 11, 5, 10, 6, 0);
    EXPECT_DOUBLE_EQ(item.lastReload, sixPast.dayNumber);
    // The reload at 10:06:00 restarted the interval, so a second query at the same moment does
    // nothing.
    EXPECT_FALSE(query(item));
}

TEST_F(RefreshPolicyTest, ClockSetBackOrForwardReloads) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    std::string error;
    ASSERT_TRUE(wce::host::setClock(2008, 11, 5, 10, 30, 0, &error)) << error;
    EXPECT_TRUE(query(item));
    // The elapsed time is now minus one hour. Waiting for it to reach six minutes would leave the
    // item stale until 10:36, so a negative difference has to reload as well.
    ASSERT_TRUE(wce::host::setClock(2008, 11, 5, 9, 30, 0, &error)) << error;
    EXPECT_TRUE(query(item)) << "the clock went back";
    DateValue halfPastNine;
    halfPastNine.setDateTime(2008, 11, 5, 9, 30, 0);
    EXPECT_DOUBLE_EQ(item.lastReload, halfPastNine.dayNumber);
    // Measured from the new lastReload of 09:30, this is five minutes and not yet due.
    wce::host::advanceClock(5 * 60);
    EXPECT_FALSE(query(item));
    wce::host::advanceClock(86400);
    EXPECT_TRUE(query(item)) << "a day forward";
}

} // namespace
