/*
 * Checks GetTimeFormatW in three ways: against the results recorded in nls.json, against tables
 * written out here, and through calls that should fail. Times are written as "hh:mm:ss" and pass
 * through at() into format(), which makes the call and turns its answer into narrow text that can
 * be compared. The user locale is state shared between tests, so tests that depend on it either
 * set en-US first or hold a ScopedLocale, whose destructor puts en-US back. Several tests repeat a
 * question after changing something else, so that an answer kept from an earlier call would show.
 */
#include <winbase.h>
#include <winnls.h>

#include <gtest/gtest.h>

#include "scoped_locale.h"
#include "steady_thread.h"

namespace {

// Reads two digits each at offsets 0, 3 and 6, so hours need their leading zero: "09:05:07" works,
// "9:05:07" does not. SYSTEMTIME has the weekday before the day, so the fixed date is Wednesday
// (3), 5 November 2008.
SYSTEMTIME at(const std::string& hhmmss) {
    SYSTEMTIME time{2008, 11, 3, 5, 0, 0, 0, 0};
    time.wHour = WORD(std::stoi(hhmmss.substr(0, 2)));
    time.wMinute = WORD(std::stoi(hhmmss.substr(3, 2)));
    time.wSecond = WORD(std::stoi(hhmmss.substr(6, 2)));
    return time;
}

// The count returned includes the terminator, so a successful empty text still counts as more than
// zero and gives "", while a refused call gives "(failed)". Pass ret to see the count itself.
std::string format(LCID lcid, DWORD flags, const SYSTEMTIME& time, const WCHAR* picture, int* ret = nullptr) {
    WCHAR buffer[256];
    const int written = GetTimeFormatW(lcid, flags, &time, picture, buffer, 256);
    if (ret) *ret = written;
    return written > 0 ? wce::narrow(buffer) : "(failed)";
}

LCID lcidOf(const std::string& hex) { return LCID(std::stoul(hex, nullptr, 16)); }

// A null picture asks for the locale's own. The returned count is compared as well as the text,
// because a wrong count would not show in the text.
void expectResults(LCID lcid, DWORD flags, const WCHAR* picture, const nlohmann::json& results,
                   const std::string& what) {
    for (const auto& r : results) {
        int ret = 0;
        EXPECT_EQ(format(lcid, flags, at(r["time"]), picture, &ret), r["text"].get<std::string>())
            << what << " at " << r["time"];
        EXPECT_EQ(ret, r["ret"].get<int>()) << what << " at " << r["time"];
    }
}

// The locale's own picture, with and without seconds, for all seven locales.
TEST(GetTimeFormatW, MatchesTheRecordedLocaleTimes) {
    const nlohmann::json data = conformance("nls.json");
    for (const auto& locale : data["locales"]) {
        const LCID lcid = lcidOf(locale["lcid"]);
        const std::string name = locale["name"];
        expectResults(lcid, TIME_NOSECONDS, nullptr, locale["GetTimeFormatW_TIME_NOSECONDS_NULLpicture"],
                      name + " TIME_NOSECONDS");
        expectResults(lcid, 0, nullptr, locale["GetTimeFormatW_0_NULLpicture"], name + " flags 0");
        const auto& own = locale["GetTimeFormatW_TIME_NOSECONDS_STIMEFORMATpicture"];
        // Kept in a named variable because expectResults receives only a pointer into it.
        const std::u16string picture = wce::widen(own["picture"]);
        // The locale's picture is now passed explicitly, so the function has to drop the seconds
        // from a caller's picture too.
        expectResults(lcid, TIME_NOSECONDS, picture.c_str(), own["results"], name + " own picture");
    }
}

// Including "ss:mm:HH": with nothing before the seconds, the separator after
// them goes instead, as Wine does; Windows documents only that the seconds
// and their separator are removed.
TEST(GetTimeFormatW, MatchesTheRecordedExplicitPictures) {
    const nlohmann::json data = conformance("nls.json");
    for (const char* set : {"explicit_pictures_TIME_NOSECONDS", "explicit_pictures_flags0"}) {
        const DWORD flags = std::string(set).find("NOSECONDS") != std::string::npos ? TIME_NOSECONDS : 0;
        for (const auto& entry : data[set]) {
            const std::u16string picture = wce::widen(entry["picture"]);
            expectResults(lcidOf(entry["lcid"]), flags, picture.c_str(), entry["results"],
                          std::string(set) + " " + entry["lcid"].get<std::string>() + " \"" +
                              entry["picture"].get<std::string>() + "\"");
        }
    }
}

// Removing the marker also removes the space next to it, whether it stands last or first. Forcing
// 24 hours changes what h means but keeps the marker, hence "13:45 PM". Three letters act like
// two, a doubled quote outside quoted text gives one quote, and an unclosed quote makes the rest
// literal. A picture of seconds alone under TIME_NOSECONDS succeeds with an empty text.
TEST(GetTimeFormatW, FlagsAndPictureElements) {
    const struct {
        const char* time;
        DWORD flags;
        const char16_t* picture;
        const char* expected;
    } cases[] = {
        {"13:45:30", TIME_NOMINUTESORSECONDS, u"h:mm:ss tt", "1 PM"},
        {"13:45:30", TIME_NOTIMEMARKER, u"h:mm:ss tt", "1:45:30"},
        {"13:45:30", TIME_NOTIMEMARKER, u"tt h:mm", "1:45"},
        {"13:45:30", TIME_FORCE24HOURFORMAT, u"hh:mm tt", "13:45 PM"},
        {"09:05:07", TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, u"h:mm:ss tt", "9:05:07"},
        {"13:45:30", 0, u"t", "P"},
        {"09:05:07", 0, u"hhh:mmm:sss", "09:05:07"},
        {"09:05:07", 0, u"H 'o''clock' m", "9 o'clock 5"},
        {"09:05:07", 0, u"''H''", "'9'"},
        {"09:05:07", 0, u"H 'unclosed m", "9 unclosed m"},
        {"09:05:07", 0, u"H.m [x]", "9.5 [x]"},
        {"09:05:07", TIME_NOSECONDS, u"HH 'h' mm", "09 h 05"},
        {"09:05:07", TIME_NOSECONDS, u"ss", ""},
    };
    for (const auto& c : cases) {
        // The locale is given as 0x0409, so these results do not depend on the user locale.
        EXPECT_EQ(format(0x0409, c.flags, at(c.time), c.picture), c.expected)
            << "\"" << wce::narrow(c.picture) << "\" flags " << c.flags << " at " << c.time;
    }
}

TEST(GetTimeFormatW, FollowsTheUserLocale) {
    ScopedLocale locale("ja-JP");
    // The Japanese picture has no marker; under en-US the same call would give "9:05 AM".
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, at("09:05:07"), nullptr), "9:05");
    // Here the caller supplies the picture, and only the marker's text comes from the user locale.
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, at("13:45:30"), u"tt h:mm"), "午後 1:45");
}

// The same call before, during and after a change of the user locale: what
// was worked out for one locale is not handed out for the next.
TEST(GetTimeFormatW, AnswersForTheUserLocaleOfTheMoment) {
    // Sets the starting point explicitly, since the first expectation must not depend on which
    // test ran before.
    wce::host::setLocale("en-US", nullptr);
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, at("13:45:30"), nullptr), "1:45:30 PM");
    {
        // The inner block ends this object's life, so en-US is back before the last call.
        ScopedLocale locale("de-DE");
        EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, at("13:45:30"), nullptr), "13:45:30");
    }
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, at("13:45:30"), nullptr), "1:45:30 PM");
}

// The same on another thread that stays up, asking before, during and after
// the change: what it worked out for one locale is not handed out for the
// next either.
TEST(GetTimeFormatW, AnotherThreadAnswersForTheUserLocaleOfTheMoment) {
    wce::host::setLocale("en-US", nullptr);
    SteadyThread other;
    // The results are written through references to locals and read right after run(), so this
    // relies on run() having finished the work by the time it returns.
    const auto ask = [&other] {
        std::string formatted, picture;
        other.run([&] {
            formatted = format(LOCALE_USER_DEFAULT, 0, at("13:45:30"), nullptr);
            // Starts zeroed, so that narrow() finds a terminator even if the call writes nothing.
            WCHAR own[80] = {};
            // The picture is asked for on the same thread as the time, so a stale answer from
            // either function shows in the combined text.
            GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, own, 80);
            picture = wce::narrow(own);
        });
        return formatted + " (" + picture + ")";
    };
    EXPECT_EQ(ask(), "1:45:30 PM (h:mm:ss tt)");
    {
        ScopedLocale locale("de-DE");
        EXPECT_EQ(ask(), "13:45:30 (HH:mm:ss)");
    }
    EXPECT_EQ(ask(), "1:45:30 PM (h:mm:ss tt)");
}

// Calls that differ in one thing only (seconds, flags, a picture's letter,
// no picture, the locale, a time 256 minutes later, another day), asked in
// turn forwards and backwards: each gets its own text, however recently a
// neighbour was answered.
TEST(GetTimeFormatW, TimesAskedInTurnEachGetTheirOwnText) {
    wce::host::setLocale("en-US", nullptr);
    // Another day and another millisecond count leave the time of day alone, so both rows expect
    // the same text as plain 17:21:07. The weekday moves along with the day to keep the date
    // consistent.
    SYSTEMTIME otherDay = at("17:21:07");
    otherDay.wDay = 6;
    otherDay.wDayOfWeek = 4;
    SYSTEMTIME milliseconds = at("17:21:07");
    milliseconds.wMilliseconds = 500;
    // Each case differs from the one before it in one thing.
    const struct {
        // The rows 13:05:07 and 17:21:07 are minutes 785 and 1041 of the day. They differ by 256
        // and so agree in their low eight bits, yet need different texts.
        LCID lcid;
        DWORD flags;
        SYSTEMTIME time;
        const char16_t* picture;
        const char* expected;
    } cases[] = {
        {LOCALE_USER_DEFAULT, 0, at("09:05:07"), nullptr, "9:05:07 AM"},
        {LOCALE_USER_DEFAULT, 0, at("09:05:08"), nullptr, "9:05:08 AM"},
        {LOCALE_USER_DEFAULT, TIME_NOSECONDS, at("09:05:08"), nullptr, "9:05 AM"},
        {0x0407, TIME_NOSECONDS, at("09:05:08"), nullptr, "09:05"},
        {0x0407, TIME_NOSECONDS, at("21:05:08"), nullptr, "21:05"},
        {LOCALE_USER_DEFAULT, 0, at("13:05:07"), u"h:mm:ss tt", "1:05:07 PM"},
        {LOCALE_USER_DEFAULT, 0, at("13:05:07"), u"H:mm:ss tt", "13:05:07 PM"},
        {LOCALE_USER_DEFAULT, 0, at("13:05:07"), u"H:mm:ss t", "13:05:07 P"},
        {LOCALE_USER_DEFAULT, 0, at("13:05:07"), u"", ""},
        {LOCALE_USER_DEFAULT, 0, at("13:05:07"), nullptr, "1:05:07 PM"},
        {LOCALE_USER_DEFAULT, 0, at("17:21:07"), nullptr, "5:21:07 PM"}, // 256 minutes later
        {LOCALE_USER_DEFAULT, 0, otherDay, nullptr, "5:21:07 PM"},
        {LOCALE_USER_DEFAULT, 0, milliseconds, nullptr, "5:21:07 PM"},
        {0x0411, 0, milliseconds, u"tt h:mm", "午後 5:21"},
        {0x0411, 0, milliseconds, u"'at' hh 'hours' mm 'minutes' ss", "at 05 hours 21 minutes 07"},
    };
    const size_t count = sizeof cases / sizeof cases[0];
    for (int round = 0; round < 3; ++round) {
        for (size_t step = 0; step < 2 * count; ++step) {
            // Walks up the table and back down. With 15 rows, steps 0 to 14 take rows 0 to 14,
            // step 15 takes row 14 again (30 - 1 - 15), and step 29 ends at row 0, where the next
            // round starts. Each row is thus asked after both of its neighbours, and the end rows
            // also directly after themselves.
            const auto& c = cases[step < count ? step : 2 * count - 1 - step];
            EXPECT_EQ(format(c.lcid, c.flags, c.time, c.picture), c.expected)
                << "round " << round << ", lcid " << c.lcid << ", flags " << c.flags << ", picture \""
                << (c.picture ? wce::narrow(c.picture) : "(none)") << "\"";
        }
    }
    // A text asked for its size first, then into a buffer too small, then
    // into one that holds it.
    const SYSTEMTIME time = at("10:11:12");
    WCHAR buffer[32];
    // "10:11:12 AM" has 11 characters, and the terminator makes 12.
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &time, nullptr, nullptr, 0), 12);
    // Cleared first, so that the error read afterwards comes from this call.
    SetLastError(0);
    // Eleven units hold the text but not its terminator, which counts as too small.
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &time, nullptr, buffer, 11), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &time, nullptr, buffer, 12), 12);
    EXPECT_EQ(wce::narrow(buffer), "10:11:12 AM");
    // The size is asked again after the text has been delivered, and must still include the
    // terminator.
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &time, nullptr, nullptr, 0), 12);
}

// Each row has one thing wrong and names the error expected for it. Minute 60 is tried with
// TIME_NOSECONDS, so the check on the time applies under that flag too.
TEST(GetTimeFormatW, RefusesTimesThatDoNotExistAndBadArguments) {
    WCHAR buffer[32];
    SYSTEMTIME hour24 = at("00:00:00");
    hour24.wHour = 24;
    SYSTEMTIME minute60 = at("00:00:00");
    minute60.wMinute = 60;
    SYSTEMTIME second60 = at("00:00:00");
    second60.wSecond = 60;
    // As "9:05:07 AM" this has 10 characters and needs 11 units, which is why a size of 10 fails
    // in the table.
    const SYSTEMTIME fine = at("09:05:07");
    const struct {
        const char* what;
        LCID lcid;
        DWORD flags;
        const SYSTEMTIME* time;
        const char16_t* picture;
        int size;
        DWORD error;
    } failures[] = {
        {"hour 24", 0x0409, 0, &hour24, nullptr, 32, ERROR_INVALID_PARAMETER},
        {"minute 60", 0x0409, TIME_NOSECONDS, &minute60, nullptr, 32, ERROR_INVALID_PARAMETER},
        {"second 60", 0x0409, 0, &second60, nullptr, 32, ERROR_INVALID_PARAMETER},
        {"too small", 0x0409, 0, &fine, nullptr, 10, ERROR_INSUFFICIENT_BUFFER},
        {"unknown flag", 0x0409, 0x100, &fine, nullptr, 32, ERROR_INVALID_FLAGS},
        {"no override with a picture", 0x0409, LOCALE_NOUSEROVERRIDE, &fine, u"H", 32, ERROR_INVALID_FLAGS},
        {"unknown locale", 0x7777, 0, &fine, nullptr, 32, ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        // Reset for each row, because several neighbouring rows expect the same error and a
        // leftover one would pass.
        SetLastError(0);
        EXPECT_EQ(GetTimeFormatW(f.lcid, f.flags, f.time, f.picture, buffer, f.size), 0) << f.what;
        EXPECT_EQ(GetLastError(), f.error) << f.what;
    }
    // The same valid time succeeds with a null buffer, as long as the size is 0.
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &fine, nullptr, nullptr, 0), 11) << "size 0 asks for the size";
}

} // namespace
