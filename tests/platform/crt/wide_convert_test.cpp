/*
 * Checks conversions from UTF-16 text to numbers and to and from multibyte text. The number
 * conversions are held against recorded results, the others against byte strings written out in
 * the tests. Buffers are filled with a marker where a test must see how far a call wrote, and hex
 * makes the bytes readable in a failure message. What follows a ScopedLocale in a test expects
 * that locale's code page.
 */
#include <tchar.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"

namespace {

std::string hex(const char* bytes, size_t length) {
    std::string out;
    // Two digits, a space and the terminator fill the four bytes exactly. The cast below matters:
    // a negative char such as 0xE9 would otherwise print as FFFFFFE9.
    char digits[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(bytes[i]));
        out += digits;
    }
    // Drops the space after the last byte; pop_back on an empty string would be undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

// errno 34 in the recording is ERANGE on both systems.
TEST(Wtol, MatchesTheRecordedConversions) {
    const nlohmann::json data = conformance("crt.json");
    for (const auto& c : data["_wtol"]) {
        const std::u16string text = wce::widen(c["in"]);
        // A successful library call does not clear errno, so an ERANGE left by the case before
        // would count for this one.
        errno = 0;
        const long value = _wtol(text.c_str());
        EXPECT_EQ(value, c["ret"].get<long>()) << "\"" << c["in"].get<std::string>() << "\"";
        EXPECT_EQ(errno, c["errno"] == 34 ? ERANGE : 0) << "\"" << c["in"].get<std::string>() << "\"";
        EXPECT_EQ(_wtoi(text.c_str()), int(c["ret"].get<long>()))
            << "\"" << c["in"].get<std::string>() << "\"";
    }
}

// The recording after setlocale(LC_ALL, ".1252"): the bytes before the first
// character the page lacks are written, then the call fails with EILSEQ
// (Windows' errno 42; the platform sets the C library's own EILSEQ).
TEST(Wcstombs, MatchesTheRecordedCodePage1252Cases) {
    char buffer[24];
    std::memset(buffer, 0x7F, sizeof buffer);
    errno = 0;
    EXPECT_EQ(wcstombs(buffer, u"Café – 東京 ☃", 64), size_t(-1));
    EXPECT_EQ(errno, EILSEQ);
    // Seven bytes were written, 96 being the dash. The eighth is still the marker, so a failed
    // call adds no terminator.
    EXPECT_EQ(hex(buffer, 8), "43 61 66 E9 20 96 20 7F");
    errno = 0;
    EXPECT_EQ(wcstombs(nullptr, u"Café – 東京 ☃", 0), size_t(-1));
    EXPECT_EQ(errno, EILSEQ);

    EXPECT_EQ(wcstombs(buffer, u"Café", 64), 4u);
    EXPECT_EQ(hex(buffer, 5), "43 61 66 E9 00");
    EXPECT_EQ(wcstombs(nullptr, u"Café", 0), 4u);
}

TEST(Wcstombs, StopsAtTheCountWithoutATerminator) {
    char buffer[8];
    std::memset(buffer, 0x7F, sizeof buffer);
    EXPECT_EQ(wcstombs(buffer, u"abcdef", 3), 3u);
    EXPECT_EQ(hex(buffer, 4), "61 62 63 7F");

    ScopedLocale locale("ja-JP");
    std::memset(buffer, 0x7F, sizeof buffer);
    // After "a" one byte of the two is left, too few for 東, so the call stops at 1.
    EXPECT_EQ(wcstombs(buffer, u"a東", 2), 1u) << "a double-byte character is not split";
    EXPECT_EQ(hex(buffer, 3), "61 7F 7F");
    // Without a buffer the call measures: 1 + 2 + 2 bytes.
    EXPECT_EQ(wcstombs(nullptr, u"a東京", 0), 5u);
}

TEST(Wcstombs, ConvertsToTheDeviceCodePage) {
    ScopedLocale locale("sl-SI");
    char buffer[8];
    EXPECT_EQ(wcstombs(buffer, u"čaj", 8), 3u);
    EXPECT_EQ(hex(buffer, 4), "E8 61 6A 00");
}

TEST(Mbstowcs, ConvertsFromTheDeviceCodePage) {
    WCHAR buffer[8];
    EXPECT_EQ(mbstowcs(buffer, "Caf\xE9", 8), 4u);
    EXPECT_EQ(std::u16string(buffer), u"Café");
    EXPECT_EQ(mbstowcs(static_cast<WCHAR*>(nullptr), "Caf\xE9", 0), 4u);
    std::fill(buffer, buffer + 8, u'#');
    EXPECT_EQ(mbstowcs(buffer, "abcdef", 3), 3u);
    EXPECT_EQ(std::u16string(buffer, 4), u"abc#");

    ScopedLocale locale("ja-JP");
    errno = 0;
    EXPECT_EQ(mbstowcs(buffer, "\x93\x8C\x8B\x9E", 8), 2u);
    EXPECT_EQ(std::u16string(buffer), u"東京");
    EXPECT_EQ(mbstowcs(buffer, "\x81", 8), size_t(-1)) << "a lead byte without its trail byte";
    EXPECT_EQ(errno, EILSEQ);
}

} // namespace
