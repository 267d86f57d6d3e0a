/*
 * Exercises the calls that create, open, enumerate, delete and close registry keys, together with
 * access rights and failures injected through the host. Each test runs in a fixture that first
 * switches to a device folder of its own, and afterwards checks that the last error was left alone
 * and that no registry key handle is still open. A test therefore has to close every key it opens,
 * and has to put the marker back if it makes other calls that may set the last error.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "device_folder_fixture.h"
#include "fault/fault.h"
#include "wce/host.h"

namespace {

// Errors come back as results; the registry leaves the last error alone.
constexpr DWORD kUntouched = 0x1234;

class RegistryKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.use()) << device_.error();
        // Set after use(), so that whatever switching the device does to the last error is not
        // counted against the registry calls.
        SetLastError(kUntouched);
    }
    void TearDown() override {
        // EXPECT and not ASSERT, so that the check for open handles still runs when this one
        // fails.
        EXPECT_EQ(GetLastError(), kUntouched) << "a registry call set the last error";
        wce::test::expectNoneOpen("registry-key");
    }

    // A refusal is recorded without stopping the test, since ASSERT cannot be used in a function
    // that returns a value. The caller owns the handle and must close it. The default access lets
    // it both enumerate and create subkeys.
    HKEY create(HKEY parent, const char16_t* path, DWORD* disposition = nullptr,
                REGSAM access = KEY_READ | KEY_WRITE) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                  disposition),
                  ERROR_SUCCESS)
            << wce::narrow(path);
        return key;
    }

    // Raises the index until the registry reports no more items. Another error also ends the loop,
    // because a call that kept failing would otherwise never let it finish.
    std::vector<std::string> subkeys(HKEY key) {
        std::vector<std::string> names;
        WCHAR name[256];
        for (DWORD i = 0;; ++i) {
            // Goes in as the buffer's size in characters and comes back as the name's length
            // without its terminator, so it is set again on each pass. Left at 5 after "Today", it
            // would be too small even for that same name.
            DWORD size = 256;
            LONG result = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(result, ERROR_SUCCESS) << "index " << i;
            if (result != ERROR_SUCCESS) break;
            EXPECT_EQ(size, wcslen(name)) << "index " << i;
            names.push_back(wce::narrow(name));
        }
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so no keys carry over. The folder
    // outlives TearDown, which runs before members are destroyed.
    wce::test::DeviceFolder device_;
};

TEST_F(RegistryKeys, CreateMakesIntermediateKeysAndReportsWhatItDid) {
    // Starts non-null so that the check below proves the failed open itself cleared it.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks", 0, KEY_ALL_ACCESS, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr) << "a failed open must leave a null key";

    DWORD disposition = 0;
    HKEY today = create(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks\\Today", &disposition);
    EXPECT_EQ(disposition, DWORD{REG_CREATED_NEW_KEY});
    HKEY again = create(HKEY_CURRENT_USER, u"software\\TOLVANEWORKS\\today", &disposition);
    EXPECT_EQ(disposition, DWORD{REG_OPENED_EXISTING_KEY}) << "names compare without case";
    EXPECT_NE(today, again) << "each open is a handle of its own";

    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks", 0, KEY_ALL_ACCESS, &parent),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys(parent), std::vector<std::string>{"Today"}) << "the case it was made with is kept";
    // Opening relative to an open key, and the key itself with an empty path.
    HKEY relative = nullptr, self = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"TODAY", 0, KEY_READ, &relative), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(parent, u"", 0, KEY_READ, &self), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(self), std::vector<std::string>{"Today"});

    for (HKEY key : {today, again, parent, relative, self})
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, BadPathsAreRefused) {
    HKEY key = nullptr;
    // A leading backslash, an empty name between two backslashes, and a control character within a
    // name.
    for (const char16_t* path : {u"\\Leading", u"Double\\\\Slash", u"Line\nBreak"}) {
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER)
            << wce::narrow(path);
        EXPECT_EQ(key, nullptr);
    }
    // One character more than the 255 Windows allows in a key name.
    std::u16string tooLong(256, u'k');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, tooLong.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_INVALID_PARAMETER);
    // With nowhere to put the handle, the call has to be refused before it makes the key; the
    // enumeration below would list X.
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER), std::vector<std::string>{}) << "a refused call created a key";
}

TEST_F(RegistryKeys, SubkeysEnumerateInNameOrderWithoutCase) {
    HKEY parent = create(HKEY_LOCAL_MACHINE, u"Order");
    for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA", u"alphabet"})
        RegCloseKey(create(parent, name));
    // Compared by character code, "GAMMA" would come before "alphabet", since capitals have the
    // lower codes.
    EXPECT_EQ(subkeys(parent), (std::vector<std::string>{"Alpha", "alphabet", "beta", "GAMMA"}));

    WCHAR name[8];
    DWORD size = 5; // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Exactly enough: five letters and the terminator.
    size = 6;
    // Filled with a character first, so that the empty class is seen to have been written.
    WCHAR keyClass[4] = {u'x'};
    DWORD classSize = 4;
    FILETIME written{1, 1};
    EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &size, nullptr, keyClass, &classSize, &written), ERROR_SUCCESS);
    EXPECT_EQ(wce::narrow(name), "Alpha");
    EXPECT_EQ(classSize, 0u) << "keys have no class";
    EXPECT_EQ(keyClass[0], 0);
    RegCloseKey(parent);
}

TEST_F(RegistryKeys, DeletingAKeyWithSubkeysFailsAndOpenHandlesOfADeletedKeyFail) {
    // Makes A, B and C in one call. The handle to C stays open across the deletions, which must
    // not be held up by it.
    HKEY leaf = create(HKEY_CURRENT_USER, u"A\\B\\C");
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A\\B"), ERROR_ACCESS_DENIED) << "B still has C";
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A\\Nothing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"a\\b\\c"), ERROR_SUCCESS);

    DWORD one = 1;
    // The handle itself is still valid, so the error says that its key is gone, not that the
    // handle is bad.
    EXPECT_EQ(RegSetValueExW(leaf, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_KEY_DELETED);
    HKEY below = nullptr;
    EXPECT_EQ(RegCreateKeyExW(leaf, u"D", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS) << "a deleted key's handle still closes";
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A\\B"), ERROR_SUCCESS) << "B is empty now";
}

TEST_F(RegistryKeys, EachHandleClosesExactlyOnce) {
    HKEY key = create(HKEY_CURRENT_USER, u"Handles");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"X", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);

    // A handle of another kind is not a key.
    HANDLE file = CreateFileW(u"\\handles.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RegCloseKey(static_cast<HKEY>(file)), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(file));
    // The file calls above may change the last error, which TearDown compares with the marker.
    SetLastError(kUntouched);

    // The roots are always open and closing them does nothing.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
        EXPECT_EQ(RegFlushKey(root), ERROR_SUCCESS);
    }
}

TEST_F(RegistryKeys, RightsAreThoseTheKeyWasOpenedWith) {
    RegCloseKey(create(HKEY_CURRENT_USER, u"Rights"));
    HKEY reader = nullptr, writer = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Rights", 0, KEY_WRITE, &writer), ERROR_SUCCESS);
    DWORD two = 2, size = 4;
    EXPECT_EQ(RegSetValueExW(reader, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExW(writer, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4), ERROR_SUCCESS);
    // Writing does not imply reading: KEY_WRITE lacks the right to query values. The same query
    // through the other handle then finds what this one stored.
    EXPECT_EQ(RegQueryValueExW(writer, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&two), &size),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueExW(reader, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&two), &size),
              ERROR_SUCCESS);
    HKEY child = nullptr;
    // What counts is the right to create subkeys on the parent handle, which KEY_READ lacks;
    // asking for full access to the child does not help.
    EXPECT_EQ(RegCreateKeyExW(reader, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryKeys, EveryFunctionCanBeMadeToFail) {
    HKEY key = create(HKEY_CURRENT_USER, u"Faults");
    DWORD value = 3, size = 4, type = 0, nameSize = 16;
    ASSERT_EQ(RegSetValueExW(key, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
    // Nothing has been flushed yet, so a faulted call that saved the registry anyway would make
    // the file differ from this copy.
    std::string before = wce::test::readBytes(device_.registry());
    WCHAR name[16];
    HKEY out = nullptr;
    struct Case {
        const char* call;
        std::function<LONG()> run;
    } cases[] = {
        {"RegOpenKeyExW", [&] { return RegOpenKeyExW(HKEY_CURRENT_USER, u"Faults", 0, KEY_READ, &out); }},
        {"RegCreateKeyExW",
         [&] { return RegCreateKeyExW(key, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); }},
        {"RegQueryValueExW",
         [&] { return RegQueryValueExW(key, u"V", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size); }},
        {"RegSetValueExW",
         [&] { return RegSetValueExW(key, u"W", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4); }},
        {"RegDeleteValueW", [&] { return RegDeleteValueW(key, u"V"); }},
        {"RegDeleteKeyW", [&] { return RegDeleteKeyW(HKEY_CURRENT_USER, u"Faults"); }},
        {"RegEnumKeyExW",
         [&] {
             return RegEnumKeyExW(HKEY_CURRENT_USER, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
         }},
        {"RegEnumValueW",
         [&] { return RegEnumValueW(key, 0, name, &nameSize, nullptr, &type, nullptr, &size); }},
        {"RegFlushKey", [&] { return RegFlushKey(key); }},
        {"RegCloseKey", [&] { return RegCloseKey(key); }},
    };
    // The cases share one key and one value, so each relies on those before it having changed
    // nothing. A delete that went through would take away what later cases use.
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(wce::host::armFaults(c.call, &error)) << error;
        // Stands for a handle that was not written. A failed call may leave it or set it to null,
        // but must not hand out a key.
        out = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(c.run(), ERROR_ACCESS_DENIED) << c.call;
        // Disarmed before the checks, so that a fault never reaches the next case or the final
        // close.
        wce::host::disarmFaults();
        if (out != reinterpret_cast<HKEY>(1)) {
            EXPECT_EQ(out, nullptr) << c.call;
        }
        EXPECT_EQ(wce::test::readBytes(device_.registry()), before) << c.call << " changed the registry";
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS) << "a faulted close leaves the key open";
}

} // namespace
