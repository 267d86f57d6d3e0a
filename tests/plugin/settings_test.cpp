/*
 * Checks how the calendar item's settings travel between the registry and the shared itemSettings
 * object. Creating a CalendarItem writes the defaults if the key does not exist, readSettings
 * copies stored values into memory, and saveCalendarView and saveDialogSettings each write their
 * own part back. Since itemSettings lives outside the item, tests that must prove a value was
 * stored reset it before reading again. Log lines are counted to tell which of these steps ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_log_fixture.h"
#include "shell/calendar_item.h"

namespace {

const WCHAR kSettingsKey[] = TEXT("SOFTWARE\\TolvaneWorks\\Today");

class SettingsTest : public PluginLogFixture {
protected:
    // Creates the key if it is absent and opens it otherwise, so it works before and after a first
    // run. It returns void because ASSERT_EQ needs that; a failure there leaves only this helper,
    // not the calling test.
    static void setValue(const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size()));
        RegCloseKey(key);
    }
};

TEST_F(SettingsTest, FirstRunWritesTheFiveDefaultsInOrderAndLogsOnce) {
    { CalendarItem item(nullptr, TEXT("C"), TEXT("W")); }
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const char* names[] = {"LowLimit", "HighLimit", "CalendarView", "NotesView", "Upcoming"};
    const DWORD values[] = {2, 3, 0, 1, 1};
    for (DWORD i = 0; i < 5; ++i) {
        WCHAR name[64];
        // Both sizes are in-out parameters that the call overwrites, so they have to be set afresh
        // for each value.
        DWORD nameSize = 64, type = 0, data = 0, size = 4;
        ASSERT_EQ(
            RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size),
            ERROR_SUCCESS)
            << "value " << i;
        EXPECT_EQ(wce::narrow(name), names[i]) << "value " << i;
        EXPECT_EQ(type, DWORD(REG_DWORD));
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(data, values[i]) << names[i];
    }
    WCHAR extra[64];
    DWORD extraSize = 64;
    // Indexes 0 to 4 were read above, so the end at index 5 proves that no sixth value was
    // written.
    EXPECT_EQ(RegEnumValueW(key, 5, extra, &extraSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    EXPECT_EQ(occurrences(logText(), "Registry initialize"), 1u);

    // A second start on the same device leaves registry and log alone.
    std::string registryBefore = device.registryText();
    { CalendarItem again(nullptr, TEXT("C"), TEXT("W")); }
    EXPECT_EQ(device.registryText(), registryBefore);
    EXPECT_EQ(occurrences(logText(), "Registry initialize"), 1u);
}

TEST_F(SettingsTest, AnExistingKeyIsNeitherInspectedNorCompleted) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The key exists but is empty. Its mere presence suppresses the first-run write, and the read
    // then finds nothing and leaves 2, 3 and 1 in memory.
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    EXPECT_FALSE(item.settingsUnavailable);
    readSettings(&item);
    EXPECT_EQ(itemSettings.LowLimit, 2);
    EXPECT_EQ(itemSettings.HighLimit, 3);
    EXPECT_EQ(itemSettings.NotesView, 1);
    EXPECT_EQ(occurrences(logText(), "Registry initialize"), 0u);
}

TEST_F(SettingsTest, ReadTakesFourByteValuesOnlyAndKeepsTheRest) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    // Bytes are little-endian, so {7, 0, 0, 0} reads as 7. The eight-byte and two-byte values
    // below are passed over, and four 0xFF bytes become -1 in a signed field.
    setValue(TEXT("CalendarView"), REG_DWORD, {7, 0, 0, 0});
    setValue(TEXT("LowLimit"), REG_DWORD, {5, 0, 0, 0});
    setValue(TEXT("HighLimit"), REG_SZ, {'1', 0, '2', 0, '3', 0, 0, 0}); // longer than four bytes
    setValue(TEXT("NotesView"), REG_BINARY, {0, 0});                     // shorter than four bytes
    setValue(TEXT("Upcoming"), REG_BINARY, {0xFF, 0xFF, 0xFF, 0xFF});    // the type is not examined
    readSettings(&item);
    EXPECT_EQ(itemSettings.CalendarView, 7);
    EXPECT_EQ(itemSettings.LowLimit, 5);
    EXPECT_EQ(itemSettings.HighLimit, 3);
    EXPECT_EQ(itemSettings.NotesView, 1);
    EXPECT_EQ(itemSettings.Upcoming, -1);
    EXPECT_EQ(occurrences(logText(), "Read registry"), 1u);
}

TEST_F(SettingsTest, WritersStoreTheirOwnValuesOnly) {
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    itemSettings.CalendarView = 1;
    itemSettings.LowLimit = 9;
    saveCalendarView();
    ItemSettings memory = itemSettings;
    // Without this reset the 9 still in memory would hide whether LowLimit had been stored.
    itemSettings = ItemSettings{};
    readSettings(&item);
    EXPECT_EQ(itemSettings.CalendarView, 1);
    EXPECT_EQ(itemSettings.LowLimit, 2) << "the toggle writes CalendarView alone";

    // Brings back the unsaved LowLimit of 9, which the dialog's writer must now store.
    itemSettings = memory;
    itemSettings.CalendarView = 0;
    itemSettings.HighLimit = 12;
    itemSettings.NotesView = 0;
    itemSettings.Upcoming = 0;
    saveDialogSettings();
    itemSettings = ItemSettings{};
    readSettings(&item);
    EXPECT_EQ(itemSettings.LowLimit, 9);
    EXPECT_EQ(itemSettings.HighLimit, 12);
    EXPECT_EQ(itemSettings.NotesView, 0);
    EXPECT_EQ(itemSettings.Upcoming, 0);
    EXPECT_EQ(itemSettings.CalendarView, 1) << "the dialog does not write CalendarView";
}

TEST_F(SettingsTest, KeysThatCannotBeCreatedLeaveTheDefaultsInForce) {
    std::string error;
    // The fault must be armed before the item is built and disarmed before setValue, which calls
    // the same function.
    ASSERT_TRUE(wce::host::armFaults("RegCreateKeyExW", &error)) << error;
    CalendarItem item(nullptr, TEXT("C"), TEXT("W"));
    EXPECT_TRUE(item.settingsUnavailable);
    wce::host::disarmFaults();
    setValue(TEXT("LowLimit"), REG_DWORD, {8, 0, 0, 0});
    readSettings(&item);
    readSettings(&item);
    EXPECT_EQ(itemSettings.LowLimit, 2) << "nothing is read while the settings are unavailable";
    std::string text = logText();
    EXPECT_EQ(occurrences(text, "Read registry"), 2u);
    EXPECT_EQ(occurrences(text, "Registry initialize"), 0u);
}

} // namespace
