/*
 * Checks how dates turn into text for a given locale, either by an explicit picture or by the
 * locale's own short and long patterns. The cases run through format, which turns a failed call
 * into visible text, while the refusal test calls GetDateFormatW directly because it also needs
 * the last error. Locales are mostly passed as numeric identifiers, so these cases do not depend
 * on the device locale; only the LOCALE_USER_DEFAULT case sets one first.
 */
#include <winbase.h>
#include <winnls.h>

#include <gtest/gtest.h>

#include "scoped_locale.h"

namespace {

// Returns the text as a narrow string, or "(failed)" when the call reports 0, so an unexpected
// refusal appears in the comparison instead of an unset buffer being read.
std::string format(LCID lcid, DWORD flags, SYSTEMTIME date, const WCHAR* picture) {
    WCHAR buffer[256];
    const int written = GetDateFormatW(lcid, flags, &date, picture, buffer, 256);
    return written > 0 ? wce::narrow(buffer) : "(failed)";
}

// 5 November 2008 was a Wednesday; the weekday field is deliberately wrong,
// since the date alone decides it.
constexpr SYSTEMTIME kNovember5{2008, 11, 0, 5, 10, 15, 0, 0};
// A single-digit day and month and a year ending in 09 make the padded and unpadded forms differ:
// d against dd, and y giving 9 against yy giving 09.
constexpr SYSTEMTIME kJanuary1{2009, 1, 0, 1, 0, 0, 0, 0};

// Three or more y letters all give the full year. Quoted text is copied literally, and a doubled
// quote outside it yields one apostrophe, so d''MMM becomes 5'Nov. Time letters such as H, m, s
// and t are not date elements and pass through unchanged.
TEST(GetDateFormatW, PictureElements) {
    const struct {
        LCID lcid;
        SYSTEMTIME date;
        const char16_t* picture;
        const char* expected;
    } cases[] = {
        {0x0409, kNovember5, u"d dd ddd dddd", "5 05 Wed Wednesday"},
        {0x0409, kJanuary1, u"M MM MMM MMMM", "1 01 Jan January"},
        {0x0409, kJanuary1, u"y yy yyy yyyy yyyyy", "9 09 2009 2009 2009"},
        {0x0409, kNovember5, u"yyyyMMdd", "20081105"},
        {0x0409, kNovember5, u"'Week of' d''MMM", "Week of 5'Nov"},
        {0x0409, kNovember5, u"H:m:s t", "H:m:s t"},
        // Beside a day number a month name takes its genitive form.
        {0x0419, kNovember5, u"d MMMM", "5 ноября"},
        {0x0419, kNovember5, u"MMMM yyyy", "Ноябрь 2008"},
        {0x0405, kNovember5, u"d. MMMM", "5. listopadu"},
        {0x0405, kNovember5, u"MMMM", "listopad"},
        {0x0407, kNovember5, u"dddd", "Mittwoch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.lcid, 0, c.date, c.picture), c.expected)
            << "\"" << wce::narrow(c.picture) << "\" lcid " << std::hex << c.lcid;
    }
}

// A null picture selects the locale's own pattern, and flags of 0 mean the short date. The two
// English locales show that the region counts as well as the language: 0x0409 puts the month
// first, 0x0809 the day.
TEST(GetDateFormatW, ShortAndLongDatesOfTheLocale) {
    const struct {
        LCID lcid;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {0x0409, 0, "11/5/2008"},
        {0x0409, DATE_SHORTDATE, "11/5/2008"},
        {0x0409, DATE_LONGDATE, "Wednesday, November 5, 2008"},
        {0x0407, DATE_SHORTDATE, "05.11.2008"},
        {0x0407, DATE_LONGDATE, "Mittwoch, 5. November 2008"},
        {0x0809, DATE_LONGDATE, "05 November 2008"},
        {0x0411, DATE_SHORTDATE, "2008/11/05"},
        {0x0411, DATE_LONGDATE, "2008年11月5日"},
        {0x0419, DATE_LONGDATE, "5 ноября 2008 г."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.lcid, c.flags, kNovember5, nullptr), c.expected)
            << "lcid " << std::hex << c.lcid << " flags " << c.flags;
    }
    // LOCALE_USER_DEFAULT takes its language from the device locale, which therefore has to be set
    // before the call.
    ScopedLocale locale("fr-FR");
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, DATE_LONGDATE, kNovember5, nullptr), "mercredi 5 novembre 2008");
}

// Impossible dates give ERROR_INVALID_PARAMETER, while conflicting requests give
// ERROR_INVALID_FLAGS: both styles at once, or a style beside a picture that already fixes the
// layout. 31 December 1600 is the last day before the supported range begins.
TEST(GetDateFormatW, RefusesDatesThatDoNotExistAndBadFlags) {
    const struct {
        const char* what;
        SYSTEMTIME date;
        DWORD flags;
        const char16_t* picture;
        DWORD error;
    } failures[] = {
        {"31 April", {2008, 4, 0, 31, 0, 0, 0, 0}, 0, nullptr, ERROR_INVALID_PARAMETER},
        {"29 February 2007", {2007, 2, 0, 29, 0, 0, 0, 0}, 0, nullptr, ERROR_INVALID_PARAMETER},
        {"month 13", {2008, 13, 0, 1, 0, 0, 0, 0}, 0, nullptr, ERROR_INVALID_PARAMETER},
        {"day 0", {2008, 1, 0, 0, 0, 0, 0, 0}, 0, nullptr, ERROR_INVALID_PARAMETER},
        {"before 1601", {1600, 12, 0, 31, 0, 0, 0, 0}, 0, nullptr, ERROR_INVALID_PARAMETER},
        {"short and long", kNovember5, DATE_SHORTDATE | DATE_LONGDATE, nullptr, ERROR_INVALID_FLAGS},
        {"style with a picture", kNovember5, DATE_LONGDATE, u"d", ERROR_INVALID_FLAGS},
    };
    WCHAR buffer[64];
    for (const auto& f : failures) {
        // Cleared for each case, so that an error left by the previous one cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(GetDateFormatW(0x0409, f.flags, &f.date, f.picture, buffer, 64), 0) << f.what;
        EXPECT_EQ(GetLastError(), f.error) << f.what;
    }
    // The counterpart to the refused 29 February 2007: 2008 is a leap year, so the same day must
    // be accepted.
    const SYSTEMTIME leap{2008, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_EQ(format(0x0409, 0, leap, nullptr), "2/29/2008");
}

} // namespace
