/*
 * Checks the text and the return value of the wide printf functions, and for the bounded one also
 * the untouched rest of the buffer. Expected texts come from a recording, from literals, or from
 * the C library's snprintf where both must agree. Narrow arguments are read in the device's code
 * page, so one test changes the locale first.
 */
#include <tchar.h>
#include <winuser.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"
#include "wce/host.h"

namespace {

std::string printed(WCHAR* buffer) { return wce::narrow(buffer); }

TEST(Swprintf, TheRecordedCaseAndTheTextsTheItemWrites) {
    const nlohmann::json data = conformance("crt.json");
    WCHAR buffer[256];
    const auto& recorded = data["swprintf"];
    EXPECT_EQ(swprintf(buffer, u"%d", recorded["arg"].get<int>()), recorded["ret"].get<int>());
    EXPECT_EQ(printed(buffer), recorded["text"].get<std::string>());

    const std::string restriction = "[Start]>= <39753.000000 AND [Start]< <39783.000000";
    // The return value counts the characters without the terminator.
    EXPECT_EQ(swprintf(buffer, u"[Start]>= <%f AND [Start]< <%f", 39753.0, 39783.0), int(restriction.size()));
    EXPECT_EQ(printed(buffer), restriction);
    swprintf(buffer, u"%s: %s - %d\r\n", u"11/5/2008 10:15:00 AM", u"Item clicked", 17);
    EXPECT_EQ(printed(buffer), "11/5/2008 10:15:00 AM: Item clicked - 17\r\n");
    swprintf(buffer, u"calendar -vd -d%d", 20081105);
    EXPECT_EQ(printed(buffer), "calendar -vd -d20081105");
}

TEST(Swprintf, ConversionsFlagsAndSizes) {
    const int64_t big = INT64_C(-9000000000);
    int value = 42;
    const struct {
        std::string expected;
        // Each call is wrapped in a function, since the number and types of its arguments differ
        // from row to row.
        std::function<int(WCHAR*)> print;
    } cases[] = {
        {"-7|+7| 7|0007|7   ", [](WCHAR* b) { return swprintf(b, u"%d|%+d|% d|%04d|%-4d", -7, 7, 7, 7, 7); }},
        {"4294967295|ffff|FFFF|0xff|777",
         [](WCHAR* b) { return swprintf(b, u"%u|%hx|%X|%#x|%o", -1, 0x1ffff, 0xffff, 255, 0777); }},
        // "l" is 32 bits wide, as on Windows; ll and I64 take 64 bits.
        {"-1|-9000000000|-9000000000",
         [big](WCHAR* b) { return swprintf(b, u"%ld|%lld|%I64d", -1, big, big); }},
        {"-32768|65535", [](WCHAR* b) { return swprintf(b, u"%hd|%hu", 32768, 65535); }},
        {"  abc|ab|abc  |00abc",
         [](WCHAR* b) { return swprintf(b, u"%5s|%.2s|%-5s|%05s", u"abc", u"abc", u"abc", u"abc"); }},
        {"narrow|narrow|wide|(null)",
         [](WCHAR* b) { return swprintf(b, u"%hs|%S|%ls|%s", "narrow", "narrow", u"wide", nullptr); }},
        {"Café", [](WCHAR* b) { return swprintf(b, u"%hs", "Caf\xE9"); }},
        {"x|y|z|  q", [](WCHAR* b) { return swprintf(b, u"%c|%hc|%C|%3c", u'x', 'y', 'z', u'q'); }},
        {"3.14|3.141593|   3.1|1.500000e+001|1E-005|0.0001",
         [](WCHAR* b) {
             // Exponents have at least three digits, as in the Windows runtime: 15.0 gives e+001
             // where the C library here would give e+01.
             return swprintf(b, u"%.2f|%f|%6.1f|%e|%G|%g", 3.14159, 3.1415926, 3.14159, 15.0, 0.00001,
                             0.0001);
         }},
        {"*   7*|7.12", [](WCHAR* b) { return swprintf(b, u"*%*d*|%.*f", 4, 7, 2, 7.123); }},
        // An unknown conversion prints its letter, as the Windows runtime does.
        {"100%|y", [](WCHAR* b) { return swprintf(b, u"100%%|%y"); }},
        {"", [&value](WCHAR* b) { return swprintf(b, u"%n", &value); }},
    };
    for (const auto& c : cases) {
        WCHAR buffer[128];
        const int written = c.print(buffer);
        EXPECT_EQ(printed(buffer), c.expected);
        // The length is counted in UTF-16 units, so the expected text is widened first: "Café"
        // counts as 4, though é takes two bytes in UTF-8.
        EXPECT_EQ(written, int(wce::widen(c.expected).size())) << c.expected;
    }
    EXPECT_EQ(value, 42) << "%n writes nothing";
    WCHAR buffer[64];
    swprintf(buffer, u"%p", reinterpret_cast<void*>(uintptr_t{0xBEEF}));
    // Two upper-case digits for each byte of a pointer and no 0x: with 8-byte pointers, twelve
    // zeros and then BEEF.
    EXPECT_EQ(printed(buffer), std::string(sizeof(void*) * 2 - 4, '0') + "BEEF");
}

// A format of one plain %d (the month grid's day numbers) takes a shorter
// way than others; either way it writes what the C runtime's printf writes.
TEST(Swprintf, APlainNumberAloneWritesWhatPrintfWrites) {
    // Both ends of the range are included: INT_MIN has no positive counterpart in an int, so a
    // conversion can't simply negate it.
    for (int value : {INT_MIN, -1000000, -7, -1, 0, 1, 9, 10, 31, 20081105, INT_MAX}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d", value);
        WCHAR buffer[32];
        // With the buffer filled, a missing terminator shows up as # signs after the number.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(swprintf(buffer, u"%d", value), int(std::strlen(expected))) << expected;
        EXPECT_EQ(printed(buffer), expected);
    }
}

// Whole numbers (the day numbers of the item's queries) take a shorter way
// than other numbers; either way %f writes what the C runtime's printf writes.
TEST(Swprintf, PlainFixedWritesWhatPrintfWrites) {
    // -0.0 has to keep its sign, which a plain integer conversion would lose. 8.9e18 and 9.3e18
    // lie on either side of 2^63, where a signed 64-bit integer ends.
    const double values[] = {0.0,  -0.0,  1.0,    -1.0,     39753.0,      -39753.0, 4294967296.0,
                             1e15, -1e15, 8.9e18, -8.9e18,  9.3e18,       1e19,     1e300,
                             0.5,  -0.5,  1e-7,   39753.25, 39753.999999, 2.5e-6,   1.0 / 3};
    for (double value : values) {
        // 1e300 takes 301 digits, the point and six decimals, 308 characters in all.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%f", value);
        WCHAR buffer[512];
        const int written = swprintf(buffer, u"%f", value);
        EXPECT_EQ(printed(buffer), expected);
        EXPECT_EQ(written, int(std::strlen(expected))) << expected;
    }
}

TEST(Swprintf, NarrowArgumentsUseTheDeviceCodePage) {
    ScopedLocale locale("sl-SI");
    WCHAR buffer[16];
    // In the Slovenian code page E8 is č; in 1252 it would be è, so the first letter shows which
    // page was used.
    swprintf(buffer, u"%hs", "\xE8\x9A\x9E");
    EXPECT_EQ(printed(buffer), "čšž");
}

TEST(Snwprintf, StopsAtTheCountAndTerminatesOnlyWhenThereIsRoom) {
    const struct {
        size_t count;
        int ret;
        // All eight units are compared, as the buffer has no terminator in three of the cases.
        // Five digits with a count of 5 just fit and return 5; with 3, the first three are written
        // and the result is -1.
        std::u16string buffer;
    } cases[] = {
        {8, 5, std::u16string(u"12345\0##", 8)},
        {5, 5, u"12345###"},
        {3, -1, u"123#####"},
        {0, -1, u"########"},
    };
    for (const auto& c : cases) {
        WCHAR buffer[8];
        std::fill(buffer, buffer + 8, u'#');
        EXPECT_EQ(_snwprintf(buffer, c.count, u"%d", 12345), c.ret) << "count " << c.count;
        EXPECT_EQ(std::u16string(buffer, 8), c.buffer) << "count " << c.count;
    }
}

TEST(WsprintfW, HasNoFloatingPointAndStopsAt1024Characters) {
    WCHAR buffer[1100];
    // %f is treated as an unknown conversion: its letter is printed and 1.5 is not.
    EXPECT_EQ(wsprintfW(buffer, u"%d %s %hs %f", 5, u"wide", "narrow", 1.5), 15);
    EXPECT_EQ(printed(buffer), "5 wide narrow f");
    std::u16string longText(1500, u'a');
    // The limit of 1024 includes the terminator, which leaves 1023 characters of text.
    EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], 0);

    std::string error;
    // The armed fault makes the next call fail. The buffer still starts with the a's from above,
    // so the zero in front must come from the failed call.
    ASSERT_TRUE(wce::host::armFaults("wsprintfW:1", &error)) << error;
    EXPECT_EQ(wsprintfW(buffer, u"%d", 5), 0);
    EXPECT_EQ(buffer[0], 0);
    // Disarmed so that no later test meets the fault.
    wce::host::disarmFaults();
}

} // namespace
