/*
 * Checks how a tag or the process environment becomes the device locale, and that the locale
 * identifier and ANSI code page queries follow it. Accepted spellings go through ScopedLocale,
 * while refused tags go straight to setLocale so that its result and error text can be examined.
 * The default is tested in child processes, because it is read on first use.
 */
#include <winnls.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "scoped_locale.h"

namespace {

TEST(DeviceLocale, AcceptsTheUsualSpellingsOfATag) {
    const struct {
        const char* tag;
        const char* locale;
        LCID lcid;
        UINT acp;
    } cases[] = {
        {"en-US", "en-US", 0x0409, 1252},
        {"de-DE", "de-DE", 0x0407, 1252},
        {"sl_SI", "sl-SI", 0x0424, 1250},
        {"en_GB.UTF-8", "en-GB", 0x0809, 1252},
        {"de_DE@euro", "de-DE", 0x0407, 1252},
        {"cs", "cs-CZ", 0x0405, 1250},
        {"ru_RU", "ru-RU", 0x0419, 1251},
        {"ja-JP", "ja-JP", 0x0411, 932},
        {"zh_TW", "zh-TW", 0x0404, 950},
        {"el-GR", "el-GR", 0x0408, 1253},
        // ICU knows it, Windows' table has no identifier for it.
        {"en-MT", "en-MT", 0x0C00, 1252},
    };
    for (const auto& c : cases) {
        // The previous pass ended by restoring en-US, so a tag that is wrongly refused shows up as
        // en-US, not as the row before it.
        ScopedLocale locale(c.tag);
        EXPECT_EQ(wce::host::locale(), c.locale) << c.tag;
        EXPECT_EQ(GetUserDefaultLCID(), c.lcid) << c.tag;
        EXPECT_EQ(GetSystemDefaultLCID(), c.lcid) << c.tag;
        EXPECT_EQ(GetACP(), c.acp) << c.tag;
    }
}

TEST(DeviceLocale, RefusesUnknownTagsNamingThemAndKeepsTheLocale) {
    ScopedLocale locale("de-DE");
    for (const char* tag : {"xx-YY", "en-XX", "", "C", "POSIX", "not a tag"}) {
        std::string error;
        EXPECT_FALSE(wce::host::setLocale(tag, &error)) << tag;
        // The tag must appear in quotes, so for the empty tag the message has to contain a bare
        // pair of quotes.
        EXPECT_NE(error.find(std::string("\"") + tag + "\""), std::string::npos) << error;
        EXPECT_EQ(wce::host::locale(), "de-DE") << "after " << tag;
    }
}

// The default is read once, on first use; each case runs in a fresh process
// so that it is the first.
TEST(DeviceLocale, DefaultsToTheEnvironmentThenEnUs) {
    // This style runs the test binary afresh for each child. A plain fork would inherit a locale
    // that the parent had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", "fr_FR", "ja_JP", "de-DE"}, {"", "fr_FR.UTF-8", "ja_JP", "fr-FR"},
        {"C", "POSIX", "sl_SI.UTF-8", "sl-SI"},     {"C.UTF-8", nullptr, nullptr, "en-US"},
        {nullptr, nullptr, "xx_YY", "en-US"},       {nullptr, nullptr, nullptr, "en-US"},
    };
    for (const auto& c : cases) {
        auto set = [](const char* name, const char* value) {
            // Null removes the variable, while "" leaves it set but empty. The second row needs
            // that difference: an empty LC_ALL must be passed over in favour of LC_TIME.
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        EXPECT_EXIT(
            {
                set("LC_ALL", c.lcAll);
                set("LC_TIME", c.lcTime);
                set("LANG", c.lang);
                std::exit(wce::host::locale() == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_TIME=" << (c.lcTime ? c.lcTime : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)")
            << " should give " << c.expected;
    }
}

} // namespace
