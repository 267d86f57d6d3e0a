// Single-byte code pages against ICU's converter, character by character:
// every character of the Basic Multilingual Plane one way, every byte the
// other, each converted in one text and twice, so that the second run is
// answered from what the first one learnt.
#include <unicode/ucnv.h>
#include <winbase.h>
#include <winnls.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "scoped_locale.h"

namespace {

struct IcuConverter {
    explicit IcuConverter(UINT page) {
        for (const char* prefix : {"windows-", "ibm-"}) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%u", prefix, page);
            UErrorCode status = U_ZERO_ERROR;
            converter = ucnv_open(name, &status);
            if (U_SUCCESS(status) && converter) return;
            converter = nullptr;
        }
    }
    ~IcuConverter() {
        if (converter) ucnv_close(converter);
    }
    UConverter* converter = nullptr;
};

// Every UTF-16 unit but the surrogates and U+0000.
std::u16string everyCharacter() {
    std::u16string text;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) text += char16_t(c);
    return text;
}

// A character the page cannot hold becomes one '?'. (ICU's own callbacks
// leave out the default-ignorable ones, where Windows writes '?'.)
std::string icuEncodedCharacterByCharacter(UConverter* converter, const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        char bytes[8];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(converter);
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        const int32_t written =
            ucnv_fromUChars(converter, bytes, sizeof bytes, reinterpret_cast<const UChar*>(&c), 1, &status);
        if (U_FAILURE(status) || written == 0)
            out += '?';
        else
            out.append(bytes, size_t(written));
    }
    return out;
}

// A byte the page leaves unassigned reads as its C1 control, as Windows' own
// tables have it; a byte ICU calls illegal reads as U+FFFD.
std::u16string icuDecodedByteByByte(UConverter* converter) {
    std::u16string out;
    for (int byte = 1; byte < 256; ++byte) {
        const char one = char(byte);
        UChar unit[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(converter);
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        const int32_t written = ucnv_toUChars(converter, unit, 4, &one, 1, &status);
        if (status == U_INVALID_CHAR_FOUND)
            out += char16_t(byte);
        else if (U_FAILURE(status))
            out += u'\xFFFD';
        else
            out.append(reinterpret_cast<const char16_t*>(unit), size_t(written));
    }
    return out;
}

std::string converted(UINT page, const std::u16string& text, BOOL* usedDefault) {
    const int size =
        WideCharToMultiByte(page, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    EXPECT_EQ(
        WideCharToMultiByte(page, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, usedDefault),
        size);
    return bytes;
}

std::u16string read(UINT page, const std::string& bytes) {
    const int size = MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string text(size_t(size > 0 ? size : 0), u'\0');
    EXPECT_EQ(MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), text.data(), size), size);
    return text;
}

size_t firstDifference(const auto& a, const auto& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

TEST(SingleBytePages, GiveWhatIcuGivesForTheWholeTextOnEveryRun) {
    const std::u16string characters = everyCharacter();
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += char(b);
    for (UINT page :
         {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 437u, 850u, 866u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        IcuConverter icu(page);
        ASSERT_NE(icu.converter, nullptr);
        ASSERT_EQ(ucnv_getMaxCharSize(icu.converter), 1);
        const std::string expectedBytes = icuEncodedCharacterByCharacter(icu.converter, characters);
        const std::u16string expectedText = icuDecodedByteByByte(icu.converter);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            BOOL usedDefault = FALSE;
            const std::string got = converted(page, characters, &usedDefault);
            EXPECT_TRUE(usedDefault);
            const size_t at = firstDifference(got, expectedBytes);
            EXPECT_TRUE(got == expectedBytes) << "first difference at U+" << std::hex << int(characters[at]);
            const std::u16string text = read(page, bytes);
            const size_t back = firstDifference(text, expectedText);
            EXPECT_TRUE(text == expectedText) << "first difference at byte " << std::hex << back + 1;
        }
    }
}

} // namespace
