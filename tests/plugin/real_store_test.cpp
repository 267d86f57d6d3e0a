// The reload against the real appointment store, over an iCalendar file.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "data/appointment_loading.h"
#include "plugin_log_fixture.h"
#include "shell/calendar_item.h"
#include "store_registry.h"

namespace {

// The events sit on the edges that the month split has to get right. The weekly series has no end,
// so it fills both months; the night shift starts on 30 November and ends on 1 December; one event
// starts exactly at midnight on the 1st; the holiday is a bare date without an end.
const char kCalendar[] = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//VarnoToday tests//EN
BEGIN:VEVENT
UID:weekly@test
DTSTART:20080602T090000
DTEND:20080602T093000
RRULE:FREQ=WEEKLY;BYDAY=MO,WE
SUMMARY:Team sync
END:VEVENT
BEGIN:VEVENT
UID:night@test
DTSTART:20081130T220000
DTEND:20081201T020000
SUMMARY:Night shift
END:VEVENT
BEGIN:VEVENT
UID:first@test
DTSTART:20081201T000000
DTEND:20081201T010000
SUMMARY:First of December
END:VEVENT
BEGIN:VEVENT
UID:holiday@test
DTSTART;VALUE=DATE:20081106
SUMMARY:Holiday
END:VEVENT
END:VCALENDAR
)";

class RealStoreTest : public PluginLogFixture {
protected:
    // Prepares the store in the order it depends on: the calendar file first, then the COM
    // registration of pimstore.dll, then the registry value that points the store at that file.
    // The reload in each test finds all three in place.
    void SetUp() override {
        PluginLogFixture::SetUp();
        calendarPath = device.path() / "calendar.ics";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store can read it.
        std::ofstream(calendarPath) << kCalendar;
        HMODULE store = LoadLibraryW(wce::widen(std::string(WCE_BIN_DIR) + "/pimstore.dll").c_str());
        ASSERT_NE(store, nullptr);
        auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(
            reinterpret_cast<void (*)()>(GetProcAddressW(store, TEXT("DllRegisterServer"))));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_EQ(registerServer(), S_OK);
        // Registration outlives the module handle, so the library can be released here; COM loads
        // it again when an object is asked for.
        FreeLibrary(store);
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        std::u16string path = wce::widen(calendarPath.string());
        // The size is in bytes and counts the terminating null, as REG_SZ data requires: a path of
        // 20 characters gives 21 * 2 = 42 bytes.
        RegSetValueExW(key, kStoreCalendarValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD((path.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }
    void TearDown() override {
        // Asks COM to unload servers without live objects while the log is still open, ahead of
        // the base class closing it.
        CoFreeUnusedLibraries();
        PluginLogFixture::TearDown();
    }

    std::filesystem::path calendarPath;
};

TEST_F(RealStoreTest, OccurrencesCountOnceOnTheDayTheyStart) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    reloadData(&item);
    // November 2008: Mondays and Wednesdays 3, 5, 10, 12, 17, 19, 24, 26; the
    // holiday on the 6th; the night shift on the 30th only.
    EXPECT_EQ(entries(item.thisMonthStartDays), (std::vector<int>{3, 5, 6, 10, 12, 17, 19, 24, 26, 30}));
    // December: the event at 00:00 on the 1st belongs here, not to November.
    std::vector<int> december = entries(item.nextMonthStartDays);
    // The 1st appears twice, once for the Monday occurrence of the weekly series and once for the
    // midnight event. The night shift, which runs until 02:00 that day, adds no third entry.
    EXPECT_EQ(december, (std::vector<int>{1, 1, 3, 8, 10, 15, 17, 22, 24, 29, 31}));

    // The list covers today and tomorrow. Team sync is in it although it ended at 09:30 and the
    // clock stands at 10:00. The check is fatal because the lines below index both entries.
    ASSERT_EQ(item.outlook.appointments.count, 2u);
    const AppointmentEntry& today = item.outlook.appointments[0];
    EXPECT_EQ(today.subject, u"Team sync");
    EXPECT_EQ(today.isToday, 1);
    EXPECT_EQ(today.allDay, 0);
    DateValue nine;
    nine.setDateTime(2008, 11, 5, 9, 0, 0);
    // A recurring appointment must carry the start of its 5 November occurrence, not the 2 June
    // start of the series. The tolerance of 1e-9 days is just under 0.1 ms.
    EXPECT_NEAR(today.start.dayNumber, nine.dayNumber, 1e-9) << "the occurrence's own start";
    const AppointmentEntry& tomorrow = item.outlook.appointments[1];
    EXPECT_EQ(tomorrow.subject, u"Holiday");
    EXPECT_EQ(tomorrow.isToday, 0);
    // True is -1 here, the value of VARIANT_TRUE, whereas isToday uses 1; a comparison of allDay
    // with 1 would fail.
    EXPECT_EQ(tomorrow.allDay, -1);
    // The calendar gives the holiday no end, so a date-only start has to come out as exactly one
    // day long.
    EXPECT_NEAR(tomorrow.end.dayNumber - tomorrow.start.dayNumber, 1.0, 1e-9);
}

// Checks in two stages: COM objects must be gone as soon as the reload returns, with the item
// still alive, while strings may live as long as the item holds them and are checked after the
// inner block destroys it.
TEST_F(RealStoreTest, AfterTheReloadNoObjectOfTheStoreIsAlive) {
    {
        CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
        reloadData(&item);
        for (const auto& object : wce::host::liveObjects())
            EXPECT_NE(object.kind, "com") << object.description;
    }
    for (const auto& object : wce::host::liveObjects())
        EXPECT_NE(object.kind, "bstr") << object.description;
}

} // namespace
