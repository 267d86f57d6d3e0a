/*
 * Checks conversion between UTF-16 and byte encodings in both directions, including the buffer and
 * error conventions around it. The table tests set a device locale for each case and convert
 * through CP_ACP, so the same call must pick a different code page as the locale changes. Encoded
 * bytes are compared as hex text, which keeps failures readable when the bytes are not valid
 * UTF-8. Failure cases clear the last error before the call and then check both the zero result
 * and the code.
 */
#include <winbase.h>
#include <winnls.h>

#include <gtest/gtest.h>

#include "scoped_locale.h"

namespace {

// Writes bytes as space-separated pairs, for example "E8 9A 9E", and drops the trailing space.
// Iterating as unsigned char matters: a negative char would be sign-extended and print as more
// than two digits.
std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

struct Encoded {
    int ret;
    std::string bytes;
    BOOL usedDefault;
};

// Converts with an explicit length, so no terminator appears in the result. usedDefault starts at
// -1, which is neither TRUE nor FALSE, so a call that never writes the flag is noticed. The bytes
// stay empty when the conversion fails.
Encoded toMultiByte(UINT codePage, const std::u16string& text, const char* defaultChar = nullptr) {
    char buffer[64];
    Encoded result{0, {}, -1};
    result.ret = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), buffer, sizeof buffer,
                                     defaultChar, &result.usedDefault);
    if (result.ret > 0) result.bytes.assign(buffer, size_t(result.ret));
    return result;
}

// The same character can give different results by locale: é is E9 under en-US and sl-SI, but has
// no place in the Japanese code page and becomes 3F with the flag set. The Japanese characters
// take two bytes each.
TEST(WideCharToMultiByte, TheAnsiCodePageIsTheDeviceLocales) {
    const struct {
        const char* locale;
        std::u16string text;
        const char* bytes;
        BOOL usedDefault;
    } cases[] = {
        {"en-US", u"Café – ok", "43 61 66 E9 20 96 20 6F 6B", FALSE},
        {"en-US", u"東☃", "3F 3F", TRUE},
        {"sl-SI", u"čšž", "E8 9A 9E", FALSE},
        {"sl-SI", u"é", "E9", FALSE},
        {"ru-RU", u"Январь", "DF ED E2 E0 F0 FC", FALSE},
        {"ja-JP", u"東京", "93 8C 8B 9E", FALSE},
        {"ja-JP", u"é", "3F", TRUE},
    };
    for (const auto& c : cases) {
        // Constructed inside the loop, so that each CP_ACP conversion runs under its own case's
        // locale.
        ScopedLocale locale(c.locale);
        const Encoded result = toMultiByte(CP_ACP, c.text);
        EXPECT_EQ(hex(result.bytes), c.bytes) << c.locale << " " << wce::narrow(c.text.c_str());
        EXPECT_EQ(result.usedDefault, c.usedDefault) << c.locale << " " << wce::narrow(c.text.c_str());
    }
}

TEST(WideCharToMultiByte, DefaultCharacterAndSurrogates) {
    // One default character for each UTF-16 unit, as Windows' single-byte tables work.
    EXPECT_EQ(hex(toMultiByte(1252, u"a\U0001F600b").bytes), "61 3F 3F 62");
    // The caller's character replaces the usual question mark: x stays 78 and the unmappable
    // character becomes 23, the code of #.
    EXPECT_EQ(hex(toMultiByte(1252, u"x東", "#").bytes), "78 23");
    char buffer[16];
    const char16_t pair[] = u"\U0001F600\xD800";
    // The count of 3 covers the two halves of the emoji and the lone surrogate, without the
    // terminator. The valid pair joins into one four-byte sequence.
    const int utf8 = WideCharToMultiByte(CP_UTF8, 0, pair, 3, buffer, sizeof buffer, nullptr, nullptr);
    EXPECT_EQ(hex(std::string(buffer, size_t(utf8 > 0 ? utf8 : 0))), "F0 9F 98 80 EF BF BD")
        << "a lone surrogate becomes U+FFFD";
}

TEST(WideCharToMultiByte, FollowsTheBufferConventions) {
    char buffer[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"März", -1, nullptr, 0, nullptr, nullptr), 5)
        << "-1 converts the terminator too";
    // Five bytes are exactly enough for the four letters and the terminator; the first failure
    // case below offers 4 and must be refused.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"März", -1, buffer, 5, nullptr, nullptr), 5);
    EXPECT_STREQ(buffer, "M\xE4rz");
    const struct {
        const char* what;
        UINT codePage;
        const char16_t* text;
        int count;
        int size;
        const char* defaultChar;
        DWORD error;
    } failures[] = {
        {"too small", CP_ACP, u"März", -1, 4, nullptr, ERROR_INSUFFICIENT_BUFFER},
        {"no text", CP_ACP, nullptr, -1, 8, nullptr, ERROR_INVALID_PARAMETER},
        {"zero count", CP_ACP, u"x", 0, 8, nullptr, ERROR_INVALID_PARAMETER},
        {"unknown page", 12345, u"x", 1, 8, nullptr, ERROR_INVALID_PARAMETER},
        {"default with UTF-8", CP_UTF8, u"x", 1, 8, "?", ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(f.codePage, 0, f.text, f.count, buffer, f.size, f.defaultChar, nullptr),
                  0)
            << f.what;
        EXPECT_EQ(GetLastError(), f.error) << f.what;
    }
}

// Input is given with count -1, so the terminator is converted and counted. In the last case the
// literal is split before b because a hex escape would otherwise take the b as another digit.
TEST(MultiByteToWideChar, DecodesTheDeviceCodePageAndUtf8) {
    const struct {
        const char* locale;
        UINT codePage;
        const char* bytes;
        std::u16string text;
    } cases[] = {
        {"en-US", CP_ACP, "Caf\xE9 \x96", u"Café –"},
        // Bytes 1252 leaves unassigned come through as their C1 controls.
        {"en-US", CP_ACP, "\x81\x8D", u"\x0081\x008D"},
        {"sl-SI", CP_ACP, "\xE8\x9A\x9E", u"čšž"},
        {"ja-JP", CP_ACP, "\x93\x8C\x8B\x9E", u"東京"},
        {"en-US", CP_UTF8, "\xC3\xA9\xE2\x98\x83", u"é☃"},
        {"en-US", CP_UTF8,
         "a\xFF"
         "b",
         u"a\xFFFD"
         "b"},
    };
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        WCHAR buffer[32];
        const int ret = MultiByteToWideChar(c.codePage, 0, c.bytes, -1, buffer, 32);
        // One more than the text length, for the converted terminator.
        EXPECT_EQ(ret, int(c.text.size()) + 1) << c.locale << " " << hex(c.bytes);
        EXPECT_EQ(wce::narrow(buffer), wce::narrow(c.text.c_str())) << c.locale << " " << hex(c.bytes);
    }
    WCHAR small[2];
    SetLastError(0);
    // With a count of 3, no terminator is added, and three characters still do not fit in two
    // units.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // A size of 0 asks for the required length and writes nothing.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    // Two units would be enough for this input if the bad byte were replaced, so the zero result
    // comes from the strict flag and not from lack of room.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0x0008, "a\xFF", 2, small, 2), 0) << "MB_ERR_INVALID_CHARS";
}

} // namespace
