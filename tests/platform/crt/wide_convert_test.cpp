#include <tchar.h>
#include <winnls.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"
#include "guarded_page.h"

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

// The bytes of each character of text in turn up to a character that 1252
// lacks (true when there is one).
bool bytesOfEachCharacter(const char16_t* text, std::string* bytes) {
    for (; *text; ++text) {
        char byte = 0;
        BOOL defaulted = FALSE;
        EXPECT_EQ(WideCharToMultiByte(1252, 0, text, 1, &byte, 1, nullptr, &defaulted), 1);
        if (defaulted) return true;
        *bytes += byte;
    }
    return false;
}

// wcstombs of text with each count: the bytes are those of each character in
// turn up to the count, a character the page lacks fails the call once every
// byte before it has fitted, and nothing past what is written is touched.
void expectEachCharacterInTurn(const char16_t* text, std::initializer_list<size_t> counts,
                               const std::string& what) {
    std::string bytes;
    const bool lacking = bytesOfEachCharacter(text, &bytes);
    errno = 0;
    EXPECT_EQ(wcstombs(nullptr, text, 0), lacking ? size_t(-1) : bytes.size()) << what;
    for (size_t count : counts) {
        char buffer[256];
        ASSERT_LE(count, sizeof buffer);
        std::memset(buffer, 0x7F, sizeof buffer);
        errno = 0;
        const size_t got = wcstombs(buffer, text, count);
        const size_t written = std::min(bytes.size(), count);
        if (lacking && bytes.size() <= count) {
            EXPECT_EQ(got, size_t(-1)) << what << ", count " << count;
            EXPECT_EQ(errno, EILSEQ) << what << ", count " << count;
        } else {
            EXPECT_EQ(got, written) << what << ", count " << count;
        }
        EXPECT_EQ(hex(buffer, written), hex(bytes.data(), written)) << what << ", count " << count;
        const char after = buffer[written];
        EXPECT_EQ(after, !lacking && written < count ? '\0' : '\x7F') << what << ", count " << count;
    }
}

// Texts long enough to be converted many characters at a time, with the
// first character that is not ASCII (held by the page or not) before, on and
// after such a step, and counts around the text's length.
TEST(Wcstombs, LongTextsGiveTheBytesOfEachCharacterInTurn) {
    for (size_t run : {0, 7, 8, 15, 16, 17, 24, 31, 32, 40}) {
        for (const char16_t* tail : {u"", u"é", u"éabcdefghijklmnopqrstuvwxyz", u"東", u"x東yz", u"Ā"}) {
            std::u16string text;
            for (size_t i = 0; i < run; ++i)
                text += char16_t(u'a' + i % 26);
            text += tail;
            text += u" end of the line\r\n";
            expectEachCharacterInTurn(
                text.c_str(), {2 * text.size() + 1, text.size() + 8, text.size(), text.size() - 1, run, 1},
                wce::narrow(text.c_str()));
        }
    }
}

// Texts at each place they can start within an aligned block, and texts that
// end on the last two bytes of a page followed by one that cannot be read,
// with no character, é or 東 at the start, the middle or the end: the same
// bytes as character by character, and nothing past the page is touched.
TEST(Wcstombs, TextsWhereverTheyLieGiveTheBytesOfEachCharacterInTurn) {
    const GuardedPage guarded;
    char* const start = guarded.start();
    ASSERT_NE(start, nullptr);
    const size_t page = guarded.size();
    for (size_t length = 1; length <= 40; ++length) {
        for (char16_t odd : {u'\0', u'é', u'東'}) {
            for (size_t at : {size_t(0), length / 2, length - 1}) {
                for (size_t offset = 0; offset < 16; offset += 2) {
                    for (char* place : {start + offset, start + page - 2 * (length + 1)}) {
                        std::memset(start, 0x55, page);
                        auto* text = reinterpret_cast<char16_t*>(place);
                        for (size_t i = 0; i < length; ++i)
                            text[i] = odd && i == at ? odd : char16_t(u'a' + i % 26);
                        text[length] = 0;
                        expectEachCharacterInTurn(
                            text, {2 * length + 1, length + 1, length, length - 1, at, at + 1},
                            "length " + std::to_string(length) + ", page offset " +
                                std::to_string(place - start) + ", " +
                                (odd ? wce::narrow(std::u16string(1, odd).c_str()) : "ASCII") + " at " +
                                std::to_string(at));
                    }
                }
            }
        }
    }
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
