// Everything GetLocaleInfoW and the date and time pictures need of one
// locale, read from ICU once and kept for the life of the process.
#pragma once
#include <windef.h>

#include <string>

namespace wce::nls {

struct LocaleTexts {
    std::string tag;
    LCID lcid = 0;
    UINT ansiCodePage = 1252;
    UINT oemCodePage = 850;
    std::u16string timeFormat;       // LOCALE_STIMEFORMAT
    std::u16string shortDate;        // LOCALE_SSHORTDATE
    std::u16string longDate;         // LOCALE_SLONGDATE
    std::u16string am, pm;           // LOCALE_S1159, LOCALE_S2359
    std::u16string timeSeparator;    // LOCALE_STIME
    std::u16string dateSeparator;    // LOCALE_SDATE
    std::u16string months[12];       // nominative, as a calendar title shows it
    std::u16string monthsInDate[12]; // the form used beside a day number ("5. listopadu")
    std::u16string abbrevMonths[12];
    std::u16string days[7]; // Monday first, as LOCALE_SDAYNAME1 is Monday
    std::u16string abbrevDays[7];
    std::u16string era;
    std::u16string languageName;        // LOCALE_SLANGUAGE
    std::u16string englishLanguageName; // LOCALE_SENGLANGUAGE
    int firstDayOfWeek = 0;             // 0 Monday ... 6 Sunday

    // The text of one LCTYPE (LOCALE_NOUSEROVERRIDE already removed); false
    // for a type this platform does not know.
    bool info(LCTYPE type, std::u16string* out) const;
    // The same for a type whose text is one of the members above, else null.
    const std::u16string* keptInfo(LCTYPE type) const;
};

// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, 0 and kCustomLocale mean the
// device locale; other identifiers their own locale. Null when unknown.
const LocaleTexts* findLocale(LCID lcid);

} // namespace wce::nls
