#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/appointment_loading.h"
#include "data/platform_error.h"
#include "fake_store/fake_store_control.h"
#include "plugin_log_fixture.h"
#include "shell/calendar_item.h"

namespace {

const char kFakeClsid[] = "{6B0A4C51-2F1E-4C55-9D7B-0F6E2A9C1D01}";

// Writes the unnamed value of a key under HKEY_CLASSES_ROOT. A failed ASSERT leaves only this
// helper, but it counts as a fatal failure, so the test body is skipped after SetUp.
void setDefaultValue(const std::string& path, const std::string& value) {
    HKEY key;
    std::u16string widePath = wce::widen(path), wideValue = wce::widen(value);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, widePath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminating zero: 10 characters give (10 + 1) * 2 =
    // 22.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(wideValue.c_str()),
                   DWORD((wideValue.size() + 1) * 2));
    RegCloseKey(key);
}

// Day numbers of November and December 2008.
constexpr double kNov1 = 39753, kNov5 = 39757, kNov6 = 39758, kNov7 = 39759, kNov30 = 39782, kDec1 = 39783,
                 kJan1 = 39814;

class ReloadTest : public PluginLogFixture {
protected:
    void SetUp() override {
        PluginLogFixture::SetUp();
        setDefaultValue("PocketOutlook.Application\\CLSID", kFakeClsid);
        setDefaultValue(std::string("CLSID\\") + kFakeClsid + "\\InprocServer32",
                        std::string(WCE_BIN_DIR) + "/fakestore.dll");
        // This is the path just registered, so COM and the test share one loaded module and with
        // it one control block.
        fakeModule = LoadLibraryW(wce::widen(std::string(WCE_BIN_DIR) + "/fakestore.dll").c_str());
        ASSERT_NE(fakeModule, nullptr);
        auto controlBlock = reinterpret_cast<FakeStoreControlFunction>(
            reinterpret_cast<void (*)()>(GetProcAddressW(fakeModule, TEXT("FakeStoreControlBlock"))));
        ASSERT_NE(controlBlock, nullptr);
        store = controlBlock();
        store->reset();
        // The flag outlives a test. Left true by an earlier one, it would keep the reload from
        // calling CoInitializeEx at all.
        comInitialised = false;
    }
    void TearDown() override {
        PluginLogFixture::TearDown();
        // TearDown also runs when SetUp stopped early, so the module may still be null. The
        // control block comes from the module and must not be used after this.
        if (fakeModule) FreeLibrary(fakeModule);
    }

    HMODULE fakeModule = nullptr;
    FakeStoreControl* store = nullptr;
};

// Given out of order, with some on the edges of the ranges. Only the start counts: the night shift
// of 30 November belongs to November although it ends in December, and the one begun on 31 October
// is in neither month.
TEST_F(ReloadTest, AsksTheFourRangesAndFillsMonthsAndDays) {
    store->appointments = {
        {kNov7 + 14 / 24.0, kNov7 + 15 / 24.0, u"Dentist", 0},
        {kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0},
        {kNov5 + 11 / 24.0, kNov5 + 12 / 24.0, u"R&D review", 0},
        {kNov5 + 16 / 24.0, kNov5 + 17 / 24.0, u"", 0, false},
        {kNov6, kNov7, u"Holiday", -1},
        {kNov30 + 22 / 24.0, kDec1 + 2 / 24.0, u"Night shift", 0},
        {kDec1, kDec1 + 1 / 24.0, u"First of December", 0},
        {kNov1 - 1, kNov1 + 1, u"Began in October", 0},
    };
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);

    // Each range includes its first day and excludes its end, so midnight of 1 December (39783)
    // falls in next month alone. The order is this month, next month, today, tomorrow.
    EXPECT_EQ(store->restrictions,
              (std::vector<std::u16string>{u"[Start]>= <39753.000000 AND [Start]< <39783.000000",
                                           u"[Start]>= <39783.000000 AND [Start]< <39814.000000",
                                           u"[Start]>= <39757.000000 AND [Start]< <39758.000000",
                                           u"[Start]>= <39758.000000 AND [Start]< <39759.000000"}));
    EXPECT_EQ(entries(item.thisMonthStartDays), (std::vector<int>{5, 5, 5, 6, 7, 30}));
    EXPECT_EQ(entries(item.nextMonthStartDays), (std::vector<int>{1}));
    // Three of today and one of tomorrow; the dentist on 7 November marks the month but lies past
    // both day ranges.
    ASSERT_EQ(item.outlook.appointments.count, 4u);
    const char16_t* subjects[] = {u"Stand-up", u"R&D review", u"", u"Holiday"};
    for (uint32_t i = 0; i < 4; ++i) {
        const AppointmentEntry& entry = item.outlook.appointments[i];
        EXPECT_EQ(entry.subject, subjects[i]) << "entry " << i;
        EXPECT_EQ(entry.isToday, i < 3 ? 1 : 0) << "entry " << i;
        EXPECT_EQ(entry.allDay, i == 3 ? -1 : 0) << "entry " << i;
        EXPECT_EQ(entry.start.status, DateStatus::valid);
    }
    EXPECT_DOUBLE_EQ(item.outlook.appointments[0].end.dayNumber, kNov5 + 10 / 24.0);

    EXPECT_EQ(store->liveReferences, 0) << "every reference released after the reload";
    EXPECT_FALSE(item.outlook.loggedOn);
    EXPECT_EQ(item.outlook.application, nullptr);
    EXPECT_EQ(store->calls.front(), u"Logon");
    EXPECT_EQ(store->calls.back(), u"Logoff");
    // Entries 1 to 3 are the first query, entry 4 opens the second. Sorting comes first because
    // Outlook expands recurrences properly only in a collection sorted by start.
    EXPECT_EQ(std::vector<std::u16string>(store->calls.begin() + 1, store->calls.begin() + 5),
              (std::vector<std::u16string>{u"Sort [Start] asc", u"IncludeRecurrences on", u"Restrict",
                                           u"Sort [Start] asc"}));

    std::string text = logText();
    const char* expectedOrder[] = {"Initialize data", "9:00 AM\r\n", "Stand-up\r\n", "11:00 AM\r\n",
                                   "R&D review\r\n",  "4:00 PM\r\n", "12:00 AM\r\n", "Holiday\r\n"};
    size_t at = 0;
    // The search resumes at the line found, not past it, which is enough because neighbouring
    // texts differ. The line end in each text keeps a start time from matching a line's own
    // timestamp.
    for (const char* line : expectedOrder) {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << text;
        if (found != std::string::npos) at = found;
    }
}

// The store's items hand out an IDispatch at another address than their
// IAppointment; one of them is no appointment at all.
TEST_F(ReloadTest, ItemsAreAskedForTheirAppointmentInterface) {
    store->appointments = {
        {kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0},
        {kNov5 + 10 / 24.0, kNov5 + 11 / 24.0, u"Not an appointment", 0, true, false},
        {kNov5 + 11 / 24.0, kNov5 + 12 / 24.0, u"Lunch", 0},
    };
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);

    EXPECT_EQ(store->dispatchTakenForAppointment, 0);
    EXPECT_EQ(entries(item.thisMonthStartDays), (std::vector<int>{5, 5}));
    ASSERT_EQ(item.outlook.appointments.count, 2u) << "the item that is no appointment is passed over";
    EXPECT_EQ(item.outlook.appointments[0].subject, u"Stand-up");
    EXPECT_EQ(item.outlook.appointments[1].subject, u"Lunch");
    EXPECT_DOUBLE_EQ(item.outlook.appointments[1].end.dayNumber, kNov5 + 12 / 24.0);
    EXPECT_EQ(store->liveReferences, 0) << "both faces' references released";
}

TEST_F(ReloadTest, AStoreThatCannotBeOpenedEmptiesTheMonthsButKeepsTheList) {
    store->appointments = {{kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0}};
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);
    ASSERT_EQ(item.thisMonthStartDays.count, 1u);
    ASSERT_EQ(item.outlook.appointments.count, 1u);

    // Set only after a good reload, so that there is old data to lose. The failed logon stops the
    // reload before it clears the list, while the months are emptied all the same.
    store->logonResult = E_FAIL;
    store->restrictions.clear();
    reloadData(&item);
    EXPECT_EQ(item.thisMonthStartDays.count, 0u);
    EXPECT_EQ(item.outlook.appointments.count, 1u) << "the list of the last good reload stays";
    EXPECT_TRUE(store->restrictions.empty());
    EXPECT_EQ(store->liveReferences, 0) << "the application is released although logon failed";
    EXPECT_EQ(store->calls.back(), u"Logon") << "no logoff without a logon";
}

TEST_F(ReloadTest, ComInitialisationIsRetriedUntilItSucceedsThenNeverAgain) {
    store->appointments = {{kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0}};
    std::string error;
    // With :1 only the first call fails; the bare name, armed further down, fails every call, so
    // the last reload can fill the month only by making none.
    ASSERT_TRUE(wce::host::armFaults("CoInitializeEx:1", &error)) << error;
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);
    EXPECT_FALSE(comInitialised);
    EXPECT_EQ(item.thisMonthStartDays.count, 0u);
    EXPECT_TRUE(store->restrictions.empty());
    reloadData(&item);
    EXPECT_TRUE(comInitialised);
    EXPECT_EQ(item.thisMonthStartDays.count, 1u);

    ASSERT_TRUE(wce::host::armFaults("CoInitializeEx", &error)) << error;
    reloadData(&item);
    EXPECT_EQ(item.thisMonthStartDays.count, 1u) << "COM is initialised once per process";
}

TEST_F(ReloadTest, FailingRangesAddNothingAndTheOthersStillRun) {
    store->appointments = {{kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0}};
    // The logon succeeds here, so unlike after a failed logon the list is cleared, and no range
    // fills it again.
    store->restrictResult = E_FAIL;
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);
    EXPECT_EQ(store->restrictions.size(), 4u);
    EXPECT_EQ(item.thisMonthStartDays.count, 0u);
    EXPECT_EQ(item.outlook.appointments.count, 0u) << "today's list is cleared before the store is asked";
    EXPECT_EQ(store->liveReferences, 0);
}

TEST_F(ReloadTest, AnExceptionInTheStepReleasesTheQuerysReferences) {
    store->appointments = {{kNov5 + 9 / 24.0, kNov5 + 10 / 24.0, u"Stand-up", 0},
                           {kNov5 + 11 / 24.0, kNov5 + 12 / 24.0, u"Lunch", 0}};
    OutlookSession session;
    session.ensureComInitialised();
    session.openOutlook();
    ASSERT_TRUE(session.loggedOn);
    int calls = 0;
    // Both appointments fall in the range, yet the step runs once: the exception leaves
    // rangeQuery, whose own references go as the stack unwinds. The application stays held until
    // closeOutlook.
    EXPECT_THROW(session.rangeQuery(DateValue::ofDayNumber(kNov5), DateValue::ofDayNumber(kNov6),
                                    [&](IAppointment*) {
                                        ++calls;
                                        throw PlatformError{E_OUTOFMEMORY};
                                    }),
                 PlatformError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->liveReferences, 1) << "only the application is still held";
    session.closeOutlook();
    EXPECT_EQ(store->liveReferences, 0);
}

TEST_F(ReloadTest, OpeningAgainReleasesTheApplicationOfAnInterruptedReload) {
    OutlookSession session;
    session.ensureComInitialised();
    session.openOutlook();
    ASSERT_TRUE(session.loggedOn);
    ASSERT_EQ(store->liveReferences, 1);
    // A second open without a close stands for a reload cut short. Had it overwritten the pointer,
    // the count would be 2 here and 1 after closing.
    session.openOutlook();
    EXPECT_TRUE(session.loggedOn);
    EXPECT_EQ(store->liveReferences, 1) << "the first application is released, not overwritten";
    session.closeOutlook();
    EXPECT_EQ(store->liveReferences, 0);
}

TEST(DayClass, GradesCountsAgainstTheLimits) {
    IntArray days;
    for (int day : {5, 5, 5, 7, 9, 9, -1})
        days.append(day);
    struct Case {
        int low, high, day, expected;
    } cases[] = {
        {2, 3, 5, 3}, {2, 3, 7, 1}, {2, 3, 9, 2}, {2, 3, 6, -1}, {2, 3, -1, 1},
        {5, 2, 5, 1}, {5, 2, 9, 1}, {1, 4, 5, 2}, {0, 0, 7, 3},  {2, 3, 0, -1},
    };
    // No entry gives -1, a count below LowLimit 1, below HighLimit 2, and the rest 3. Day 9 stands
    // twice, so limits 2 and 3 give 2. The low limit goes first: with 5 and 2, the three entries
    // of day 5 give 1 although 3 exceeds the high limit.
    for (const auto& c : cases) {
        itemSettings.LowLimit = c.low;
        itemSettings.HighLimit = c.high;
        EXPECT_EQ(dayClass(days, c.day), c.expected)
            << "low " << c.low << " high " << c.high << " day " << c.day;
    }
    // The limits are global and would otherwise leak into later tests of this process.
    itemSettings = ItemSettings{};
}

// The count is made several entries at a time, in runs of up to 64: a match
// at the start, in the middle or among the last few entries of a list of any
// length is counted once. With both limits at the count itself, grade 2 means exactly that
// count, 1 one less and 3 one more.
TEST(DayClass, CountsEveryEntryOfListsOfAnyLength) {
    const int kDay = 7;
    using Placement = bool (*)(uint32_t index, uint32_t length);
    const struct {
        const char* where;
        Placement placed;
    } placements[] = {
        {"first", [](uint32_t i, uint32_t) { return i == 0; }},
        {"last", [](uint32_t i, uint32_t length) { return i + 1 == length; }},
        {"every third", [](uint32_t i, uint32_t) { return i % 3 == 1; }},
        {"all", [](uint32_t, uint32_t) { return true; }},
        {"none", [](uint32_t, uint32_t) { return false; }},
    };
    for (uint32_t length = 0; length <= 140; ++length) {
        for (const auto& placement : placements) {
            IntArray days;
            int count = 0;
            for (uint32_t i = 0; i < length; ++i) {
                const bool match = placement.placed(i, length);
                days.append(match ? kDay : kDay + 1 + int(i % 5));
                count += match;
            }
            EXPECT_EQ(dayClass(days, kDay, count, count + 1), count ? 2 : -1)
                << placement.where << " of " << length << " entries (" << count << " on the day)";
        }
    }
}

} // namespace
