/*
 * Compares GetLocaleInfoW with recorded locale data and checks returned lengths, default locales,
 * buffer rules and an armed fault. Most tests go through info, which supplies an ample buffer and
 * returns narrow text; the buffer and fault tests call the function directly. Expected texts come
 * from nls.json, except where kWindowsValues holds an entry for the same locale and type, which
 * then wins.
 */
#include <winbase.h>
#include <winnls.h>

#include <map>

#include <gtest/gtest.h>

#include "scoped_locale.h"

namespace {

// Maps the type names used as keys in the recorded data to their constants. The lookup uses at(),
// which throws for a name missing here, so a newly recorded type cannot be skipped unnoticed.
const std::map<std::string, LCTYPE> kTypes = {
    {"LOCALE_STIMEFORMAT", LOCALE_STIMEFORMAT},
    {"LOCALE_SSHORTDATE", LOCALE_SSHORTDATE},
    {"LOCALE_IFIRSTDAYOFWEEK", LOCALE_IFIRSTDAYOFWEEK},
    {"LOCALE_S1159", LOCALE_S1159},
    {"LOCALE_S2359", LOCALE_S2359},
    {"LOCALE_ITIME", LOCALE_ITIME},
};

// Where Wine's CLDR-derived tables and Windows' own differ, the device
// follows Windows: en-GB's day periods are "AM"/"PM" (CLDR "am"/"pm"); the
// short dates of de-DE, sl-SI and ja-JP pad the day or month ("dd.MM.yyyy",
// "d. MM. yyyy", "yyyy/MM/dd"; Wine "d.M.yyyy", "d. M. yyyy", "yyyy/M/d");
// ru-RU capitalises its nominative month names ("Январь"; CLDR "январь").
// de-DE, fr-FR and ru-RU keep CLDR's "AM"/"PM", which newer Windows reports
// too; their 24-hour pictures never show them.
const std::map<std::pair<std::string, std::string>, std::string> kWindowsValues = {
    {{"en-GB", "LOCALE_S1159"}, "AM"},
    {{"en-GB", "LOCALE_S2359"}, "PM"},
    {{"de-DE", "LOCALE_SSHORTDATE"}, "dd.MM.yyyy"},
    {{"sl-SI", "LOCALE_SSHORTDATE"}, "d. MM. yyyy"},
    {{"ja-JP", "LOCALE_SSHORTDATE"}, "yyyy/MM/dd"},
};

// The returned count includes the terminator, so an empty text gives 1 and comes back as "",
// distinct from "(failed)" for 0. Callers that also check the length receive the raw count through
// ret.
std::string info(LCID lcid, LCTYPE type, int* ret = nullptr) {
    WCHAR buffer[256];
    const int written = GetLocaleInfoW(lcid, type, buffer, 256);
    if (ret) *ret = written;
    return written > 0 ? wce::narrow(buffer) : "(failed)";
}

// The identifier is recorded as hexadecimal text, hence base 16: "0407" becomes 0x0407, which is
// 1031.
LCID lcidOf(const nlohmann::json& locale) {
    return LCID(std::stoul(locale["lcid"].get<std::string>(), nullptr, 16));
}

TEST(GetLocaleInfoW, MatchesTheRecordedLocaleTexts) {
    const nlohmann::json data = conformance("nls.json");
    for (const auto& locale : data["locales"]) {
        const std::string name = locale["name"];
        for (const auto& [typeName, recorded] : locale["GetLocaleInfoW"].items()) {
            auto windows = kWindowsValues.find({name, typeName});
            const std::string expected =
                windows != kWindowsValues.end() ? windows->second : recorded["text"].get<std::string>();
            int ret = 0;
            EXPECT_EQ(info(lcidOf(locale), kTypes.at(typeName), &ret), expected) << name << " " << typeName;
            // The length is counted in UTF-16 units, so the text is widened before measuring; the
            // narrow size would be too large for non-ASCII text. "dd.MM.yyyy" has 10 units and
            // must return 11.
            EXPECT_EQ(ret, int(wce::widen(expected).size()) + 1) << name << " " << typeName;
        }
    }
}

TEST(GetLocaleInfoW, GivesTheNominativeMonthNames) {
    const nlohmann::json data = conformance("nls.json");
    for (const auto& locale : data["locales"]) {
        const std::string name = locale["name"];
        // The twelve month constants are consecutive, so m = 0 asks for January and m = 11 for
        // December.
        for (int m = 0; m < 12; ++m) {
            std::string expected = locale["LOCALE_SMONTHNAME1_12"][m];
            if (name == "ru-RU") {
                std::u16string capital = wce::widen(expected);
                // Cyrillic а..я occupy U+0430..U+044F, 0x20 above their capitals, so я (U+044F)
                // becomes Я (U+042F). The letter ё lies outside that range, but no Russian month
                // name begins with it.
                capital[0] = char16_t(capital[0] - 0x20); // а..я to А..Я
                expected = wce::narrow(capital.c_str());
            }
            int ret = 0;
            EXPECT_EQ(info(lcidOf(locale), LOCALE_SMONTHNAME1 + m, &ret), expected)
                << name << " month " << m + 1;
            // The recorded length also holds for the capitalised Russian names, since one UTF-16
            // unit replaces another.
            EXPECT_EQ(ret, locale["LOCALE_SMONTHNAME1_12_ret"][m].get<int>()) << name << " month " << m + 1;
        }
    }
}

TEST(GetLocaleInfoW, TheDefaultLocalesAreTheDeviceLocale) {
    {
        // The inner block ends this object's life before the last check, which must see en-US
        // again: "November" with a capital instead of the Slovenian "november".
        ScopedLocale locale("sl_SI");
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + 10), "november");
        EXPECT_EQ(info(LOCALE_SYSTEM_DEFAULT, LOCALE_SNAME), "sl-SI");
        // LOCALE_NOUSEROVERRIDE is a modifier bit combined with the type, so it has to be
        // separated from the type before the lookup.
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT | LOCALE_NOUSEROVERRIDE), "HH:mm:ss");
        EXPECT_EQ(info(GetUserDefaultLCID(), LOCALE_IFIRSTDAYOFWEEK), "0");
    }
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + 10), "November");
}

TEST(GetLocaleInfoW, GivesTheOtherDateAndCalendarTexts) {
    // Day names count from Monday, so LOCALE_SDAYNAME1 + 6 is Sunday, unlike wDayOfWeek, where
    // Sunday is 0. LOCALE_IDATE gives the order of the short date: 0 for month first, 1 for day
    // first, 2 for year first.
    const struct {
        LCID lcid;
        LCTYPE type;
        const char* expected;
    } cases[] = {
        {0x0409, LOCALE_SDAYNAME1, "Monday"},
        {0x0409, LOCALE_SDAYNAME1 + 6, "Sunday"},
        {0x0409, LOCALE_SABBREVDAYNAME1 + 2, "Wed"},
        {0x0409, LOCALE_SABBREVMONTHNAME1 + 8, "Sep"},
        {0x0409, LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
        {0x0409, LOCALE_STIME, ":"},
        {0x0409, LOCALE_SDATE, "/"},
        {0x0409, LOCALE_SNAME, "en-US"},
        {0x0409, LOCALE_IDATE, "0"},
        {0x0409, LOCALE_ILANGUAGE, "0409"},
        {0x0409, LOCALE_SENGLANGUAGE, "English"},
        {0x0409, LOCALE_IDEFAULTANSICODEPAGE, "1252"},
        {0x0407, LOCALE_SDAYNAME1, "Montag"},
        {0x0407, LOCALE_SLONGDATE, "dddd, d. MMMM yyyy"},
        {0x0407, LOCALE_SDATE, "."},
        {0x0407, LOCALE_IDATE, "1"},
        {0x0809, LOCALE_SLONGDATE, "dd MMMM yyyy"},
        {0x0424, LOCALE_SDAYNAME1 + 3, "četrtek"},
        {0x0424, LOCALE_IDEFAULTANSICODEPAGE, "1250"},
        {0x0419, LOCALE_IDEFAULTANSICODEPAGE, "1251"},
        {0x0411, LOCALE_IDEFAULTANSICODEPAGE, "932"},
        {0x0411, LOCALE_IDATE, "2"},
        {0x0411, LOCALE_SDAYNAME1, "月曜日"},
        {0x040C, LOCALE_SLONGDATE, "dddd d MMMM yyyy"},
        // A bare language stands for its main region, and sort bits are ignored.
        {0x0007, LOCALE_SNAME, "de-DE"},
        {0x00010407, LOCALE_SNAME, "de-DE"},
    };
    for (const auto& c : cases) {
        // std::hex stays in force on the stream, so a failure prints the type in hexadecimal too.
        EXPECT_EQ(info(c.lcid, c.type), c.expected) << "lcid " << std::hex << c.lcid << " type " << c.type;
    }
}

TEST(GetLocaleInfoW, FollowsTheBufferConventions) {
    WCHAR buffer[16];
    // "h:mm:ss tt" has 10 characters, and the terminator makes 11. That is why a buffer of 11
    // succeeds below and one of 10 is the first failing row.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_STIMEFORMAT, nullptr, 0), 11) << "size 0 asks for the size";
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_STIMEFORMAT, buffer, 11), 11) << "room for the terminator";
    EXPECT_EQ(std::u16string(buffer), u"h:mm:ss tt");

    const struct {
        LCID lcid;
        LCTYPE type;
        WCHAR* data;
        int size;
        DWORD error;
    } failures[] = {
        {0x0409, LOCALE_STIMEFORMAT, buffer, 10, ERROR_INSUFFICIENT_BUFFER},
        {0x0409, 0x7FFF, buffer, 16, ERROR_INVALID_FLAGS},
        {0x7777, LOCALE_STIMEFORMAT, buffer, 16, ERROR_INVALID_PARAMETER},
        {0x0409, LOCALE_STIMEFORMAT, nullptr, 16, ERROR_INVALID_PARAMETER},
        {0x0409, LOCALE_STIMEFORMAT, buffer, -1, ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        // Clearing the error first ensures that the value checked was set by this row's call and
        // not left by the row before.
        SetLastError(0);
        EXPECT_EQ(GetLocaleInfoW(f.lcid, f.type, f.data, f.size), 0)
            << "type " << f.type << " size " << f.size;
        EXPECT_EQ(GetLastError(), f.error) << "type " << f.type << " size " << f.size;
    }
}

TEST(GetLocaleInfoW, AnArmedFaultFails) {
    std::string error;
    // The suffix ":1" makes only the first call fail. The second succeeds and returns 2, one digit
    // plus the terminator.
    ASSERT_TRUE(wce::host::armFaults("GetLocaleInfoW:1", &error)) << error;
    WCHAR buffer[8];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buffer, 8), 0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buffer, 8), 2);
    // Disarming keeps the fault setting from carrying over into later tests in the same process.
    wce::host::disarmFaults();
}

} // namespace
