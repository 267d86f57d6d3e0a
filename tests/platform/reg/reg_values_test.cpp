/*
 * Checks how values are stored, read, listed and deleted, and above all what the calls report
 * about sizes and types when a buffer is too small or missing. The fixture opens one key on a
 * device folder before each test and closes it afterwards, and the tests work on that key, mostly
 * filling it through two helpers for numbers and strings. Sizes of data count bytes, while sizes
 * of names count characters.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "device_folder_fixture.h"
#include "wce/host.h"

namespace {

// Keeps one key open for the whole test. Its handle belongs to the fixture, so a test must not
// close it.
class RegistryValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.use()) << device_.error();
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks\\Today", 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override { EXPECT_EQ(RegCloseKey(key_), ERROR_SUCCESS); }

    // ASSERT leaves only this helper, not the test that calls it; the failure is still recorded.
    void setDword(const char16_t* name, DWORD value) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
                  ERROR_SUCCESS);
    }
    void setString(const char16_t* name, const std::u16string& text) {
        // The size is in bytes and includes the terminator: "Tolvane" gives (7 + 1) * 2 = 16, and
        // an empty string gives 2.
        ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2)),
                  ERROR_SUCCESS);
    }

    wce::test::DeviceFolder device_;
    HKEY key_ = nullptr;
};

TEST_F(RegistryValues, AFourByteBufferTakesADwordAndRefusesLongerData) {
    setDword(u"LowLimit", 7);
    setString(u"Name", u"Tolvane"); // 16 bytes with the terminator
    uint8_t blob[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(RegSetValueExW(key_, u"Blob", 0, REG_BINARY, blob, 6), ERROR_SUCCESS);

    // What a four-byte read must report. Data that is too long still gives its true type and size,
    // so a caller can allocate and try again. A missing value leaves both as they were passed in,
    // hence 0xAAAA and 4.
    struct Case {
        const char16_t* name;
        LONG result;
        DWORD type;
        DWORD size;
    } cases[] = {
        {u"LowLimit", ERROR_SUCCESS, REG_DWORD, 4},    {u"lowlimit", ERROR_SUCCESS, REG_DWORD, 4},
        {u"Name", ERROR_MORE_DATA, REG_SZ, 16},        {u"Blob", ERROR_MORE_DATA, REG_BINARY, 6},
        {u"Missing", ERROR_FILE_NOT_FOUND, 0xAAAA, 4},
    };
    for (const Case& c : cases) {
        // A pattern none of the stored data contains, so even a partial copy by a failed read
        // would show.
        const uint8_t fill[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        uint8_t buffer[4];
        std::memcpy(buffer, fill, 4);
        DWORD type = 0xAAAA, size = 4;
        EXPECT_EQ(RegQueryValueExW(key_, c.name, nullptr, &type, buffer, &size), c.result)
            << wce::narrow(c.name);
        EXPECT_EQ(type, c.type) << wce::narrow(c.name);
        EXPECT_EQ(size, c.size) << wce::narrow(c.name) << ": the size needed";
        if (c.result == ERROR_SUCCESS) {
            DWORD value;
            std::memcpy(&value, buffer, 4);
            // Both successful cases name the same value, spelled in different case.
            EXPECT_EQ(value, 7u) << wce::narrow(c.name);
        } else {
            EXPECT_EQ(std::memcmp(buffer, fill, 4), 0)
                << wce::narrow(c.name) << ": a failed read copied data";
        }
    }
}

TEST_F(RegistryValues, NullDataAsksForTheSizeAndStringsCountTheirTerminator) {
    // An empty name stands for the key's default value, and a null name below must find the same
    // one.
    setString(u"", u"default");
    setString(u"Empty", u"");
    struct Case {
        const char16_t* name;
        DWORD size;
    } cases[] = {{nullptr, 16}, {u"", 16}, {u"Empty", 2}};
    for (const Case& c : cases) {
        // A size of 0 is no error when no buffer is given: the call only fills in the size needed.
        DWORD type = 0, size = 0;
        EXPECT_EQ(RegQueryValueExW(key_, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.size) << (c.name ? wce::narrow(c.name) : "null name");
        EXPECT_EQ(type, DWORD{REG_SZ});
    }
    // An exact fit: eight characters are 16 bytes, just what "default" takes with its terminator.
    WCHAR text[8];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueExW(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(wce::narrow(text), "default");
    EXPECT_EQ(size, 16u) << "the size of what was copied, not of the buffer";

    uint8_t data[4];
    // A buffer without its size is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExW(key_, u"Empty", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    // The reserved parameter must be null, even if it points to zero.
    EXPECT_EQ(RegQueryValueExW(key_, u"Empty", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, SettingReplacesDeletingRemoves) {
    setDword(u"CalendarView", 0);
    // Replaces the value above and does not add a second one, since names compare without case.
    setDword(u"CALENDARVIEW", 7);
    DWORD value = 0, size = 4, type = 0;
    ASSERT_EQ(RegQueryValueExW(key_, u"CalendarView", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    // The value can change its type too; the name keeps its first spelling.
    setString(u"calendarview", u"x");
    WCHAR name[32];
    DWORD nameSize = 32;
    size = 0;
    // Listing by index is the way to see the stored spelling; a query by name would succeed with
    // either.
    ASSERT_EQ(RegEnumValueW(key_, 0, name, &nameSize, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(wce::narrow(name), "CalendarView");
    EXPECT_EQ(type, DWORD{REG_SZ});
    // One character and the terminator, two bytes each.
    EXPECT_EQ(size, 4u);

    EXPECT_EQ(RegDeleteValueW(key_, u"calendarVIEW"), ERROR_SUCCESS);
    // The first deletion used another spelling and must already have removed the value.
    EXPECT_EQ(RegDeleteValueW(key_, u"CalendarView"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key_, u"CalendarView", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // Null data is refused when a size is claimed for it, but accepted just below with size 0,
    // which stores an empty value.
    EXPECT_EQ(RegSetValueExW(key_, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(key_, u"NoData", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
}

TEST_F(RegistryValues, ValuesEnumerateInTheOrderTheyWereMade) {
    // Not in alphabetical order, so sorting them, as subkeys are sorted, would put CalendarView
    // first and fail.
    const char16_t* names[] = {u"LowLimit", u"HighLimit", u"CalendarView", u"NotesView", u"Upcoming"};
    DWORD defaults[] = {2, 3, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        setDword(names[i], defaults[i]);
    for (DWORD i = 0; i < 5; ++i) {
        WCHAR name[32];
        // Declared inside the loop because the call overwrites the sizes. The 99 is none of the
        // stored numbers, so a value that was not filled in would show.
        DWORD nameSize = 32, type = 0, value = 99, size = 4;
        ASSERT_EQ(
            RegEnumValueW(key_, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS)
            << "index " << i;
        EXPECT_EQ(wce::narrow(name), wce::narrow(names[i])) << "index " << i;
        EXPECT_EQ(nameSize, wcslen(name)) << "index " << i;
        EXPECT_EQ(value, defaults[i]) << "index " << i;
    }
    WCHAR name[4];
    DWORD nameSize = 4, size = 0;
    // Index 5 is one past the last value. The end of the list is reported although the name buffer
    // is small as well.
    EXPECT_EQ(RegEnumValueW(key_, 5, name, &nameSize, nullptr, nullptr, nullptr, &size), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &nameSize, nullptr, nullptr, nullptr, &size), ERROR_MORE_DATA)
        << "\"LowLimit\" does not fit in 4 characters";
    uint8_t small[2];
    WCHAR wide[32];
    nameSize = 32;
    size = 2;
    // The name fits this time and the data does not, so the error must come from the two-byte
    // buffer.
    EXPECT_EQ(RegEnumValueW(key_, 0, wide, &nameSize, nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u) << "the size the data needs";
}

} // namespace
