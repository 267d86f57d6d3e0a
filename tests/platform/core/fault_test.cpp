/*
 * Checks the fault injection that other tests use to reach failure paths. A specification is a
 * comma-separated list of call names, each with an optional number that picks one call. The first
 * tests ask the check directly through checkFails, which passes its own return address to stand
 * for a call from the program; a later one goes through the real entry points. The armed state is
 * global, so each test disarms before it ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fault/fault.h"
#include "objbase.h"
#include "oleauto.h"
#include "wce/host.h"
#include "windows.h"

namespace {

// The check an entry point makes, asked under a name of the test's choosing,
// from the program's side.
bool checkFails(const char* name) { return wce::fault::shouldFail(name, __builtin_return_address(0)); }

TEST(Faults, NthCallFailsOnlyOnce) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("CoInitializeEx:2", &error)) << error;
    // The call before the chosen one passes, and so does the one after it: with :2 the answers are
    // false, true, false.
    EXPECT_FALSE(checkFails("CoInitializeEx"));
    EXPECT_TRUE(checkFails("CoInitializeEx"));
    EXPECT_FALSE(checkFails("CoInitializeEx"));
    EXPECT_FALSE(checkFails("RegCreateKeyExW"));
    wce::host::disarmFaults();
}

TEST(Faults, PlainNameFailsEveryCall) {
    std::string error;
    // Two entries with different rules: the first fails on every call, the second on its first
    // call alone.
    ASSERT_TRUE(wce::host::armFaults("RegCreateKeyExW,CreateFileW:1", &error)) << error;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(checkFails("RegCreateKeyExW")) << "call " << i;
    EXPECT_TRUE(checkFails("CreateFileW"));
    EXPECT_FALSE(checkFails("CreateFileW"));
    wce::host::disarmFaults();
    // Disarming also ends a fault that has no number and would otherwise go on for ever.
    EXPECT_FALSE(checkFails("RegCreateKeyExW"));
}

TEST(Faults, BadSpecificationsAreRefusedNamingTheCulprit) {
    struct Case {
        const char* spec;
        const char* mentions;
    } cases[] = {
        {"NoSuchCall", "NoSuchCall"},
        {"CreateFileW:0", "CreateFileW:0"},
        {"CreateFileW:x", "CreateFileW:x"},
        {"CreateFileW,,BitBlt", "empty"},
    };
    // Four kinds of mistake: an unknown name, number 0 although calls count from 1, a number that
    // is not one, and an empty entry between two commas.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(wce::host::armFaults(c.spec, &error)) << c.spec;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.spec << " gave: " << error;
    }
    EXPECT_TRUE(wce::host::isPlatformCall("SendMessageW"));
}

// The names that the plug-in's failure paths are driven by, from the host's
// --fail: each is the Windows name of the call, and arming it fails that call.
TEST(Faults, EachEntryPointFailsUnderItsOwnWindowsName) {
    struct Case {
        const char* name;
        // Returns true if the call failed. It runs three times per case, so it must leave nothing
        // behind that changes the next run.
        std::function<bool()> fails; // makes the call, releases what it made
    } cases[] = {
        {"CoInitializeEx",
         [] {
             HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
             // Balances the call, so that the next run starts uninitialised again.
             if (SUCCEEDED(result)) CoUninitialize();
             return FAILED(result);
         }},
        {"CLSIDFromString",
         [] {
             CLSID clsid;
             // The text is a well-formed GUID, so it parses without any registration and fails
             // only when the fault is armed.
             return FAILED(CLSIDFromString(u"{6B0A4C51-2F1E-4C55-9D7B-0F6E2A9C1D01}", &clsid));
         }},
        {"RegCreateKeyExW",
         [] {
             HKEY key = nullptr;
             if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\FaultNames", 0, nullptr, 0, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr) != ERROR_SUCCESS)
                 return true;
             RegCloseKey(key);
             return false;
         }},
        {"SysAllocString",
         [] {
             BSTR text = SysAllocString(u"x");
             SysFreeString(text);
             return text == nullptr;
         }},
        {"CreateSolidBrush",
         [] {
             HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
             if (brush) DeleteObject(brush);
             return brush == nullptr;
         }},
        {"CreateCompatibleDC",
         [] {
             HDC dc = CreateCompatibleDC(nullptr);
             if (dc) DeleteDC(dc);
             return dc == nullptr;
         }},
        {"GetLocaleInfoW",
         [] {
             WCHAR text[64];
             return GetLocaleInfoW(0x0409, LOCALE_SDAYNAME1, text, 64) == 0;
         }},
        {"wsprintfW",
         [] {
             WCHAR text[16];
             // The result is the number of characters written: "7" gives 1.
             return wsprintfW(text, u"%d", 7) != 1;
         }},
    };
    for (const auto& c : cases) {
        // The unarmed run comes first; without it, a call that always fails would seem to obey the
        // fault.
        EXPECT_FALSE(c.fails()) << c.name << " fails unarmed";
        std::string error;
        ASSERT_TRUE(wce::host::armFaults(std::string(c.name) + ":1", &error)) << error;
        EXPECT_TRUE(c.fails()) << c.name << " did not fail under its own name";
        // The number 1 was used up by the run before, so the call works again although the fault
        // has not been disarmed yet.
        EXPECT_FALSE(c.fails()) << c.name << " failed past its first call";
        wce::host::disarmFaults();
    }
    // The unarmed runs created this key and closed only its handle, so it is removed here.
    RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\FaultNames");
}

} // namespace

namespace {

TEST(Faults, InModulesOnlyModeTheProgramsOwnCallsAreNotCounted) {
    std::string error;
    wce::host::countModuleCallsOnly(true);
    ASSERT_TRUE(wce::host::armFaults("CreateFileW:1", &error)) << error;
    // In this mode the program's call neither fails nor uses up the number, which is why the same
    // call fails as the first one after the mode is switched off.
    EXPECT_FALSE(checkFails("CreateFileW")) << "a call of the program itself";
    wce::host::countModuleCallsOnly(false);
    EXPECT_TRUE(checkFails("CreateFileW")) << "still the first counted call";
    wce::host::disarmFaults();
}

} // namespace
