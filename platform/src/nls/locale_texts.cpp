/*
 * Builds the names, pictures and separators of a locale from ICU data, corrected by a small table
 * of Windows values, and answers locale queries from them. findLocale turns an identifier into a
 * LocaleName, findLocaleNamed looks its tag up in a process-wide cache and calls build on a miss,
 * and keptInfo and info read the finished object. Finished texts are neither changed nor freed, so
 * their addresses can be kept and compared, as the cache of formatted dates and times does.
 */
#include "nls/locale_texts.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <winnls.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "core/last_answer.h"
#include "nls/device_locale.h"
#include "nls/locale_catalog.h"
#include "nls/picture_translation.h"

namespace wce::nls {

namespace {

// Where Windows' own tables for these locales differ from CLDR, the device
// shows Windows' values.
struct WindowsValue {
    // Compared with LocaleName::tag letter by letter, so it must have the form "de-DE".
    const char* tag;
    // build applies only the AM and PM markers and the short and long date; a row of another type
    // has no effect until its switch gets a case for it.
    LCTYPE type;
    const char16_t* text;
};
constexpr WindowsValue kWindowsValues[] = {
    {"en-GB", LOCALE_S1159, u"AM"},
    {"en-GB", LOCALE_S2359, u"PM"},
    {"en-GB", LOCALE_SLONGDATE, u"dd MMMM yyyy"},
    {"de-DE", LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
    {"sl-SI", LOCALE_SSHORTDATE, u"d. MM. yyyy"},
    {"ja-JP", LOCALE_SSHORTDATE, u"yyyy/MM/dd"},
    {"ja-JP", LOCALE_SLONGDATE, u"yyyy'年'M'月'd'日'"},
    {"ru-RU", LOCALE_SLONGDATE, u"d MMMM yyyy 'г.'"},
};
// Windows capitalises the nominative month names of these locales
// ("Январь"), CLDR does not.
constexpr const char* kCapitalisedMonths[] = {"ru-RU"};

// Copies by length, since the buffer of a UnicodeString need not end in a null.
std::u16string text(const icu::UnicodeString& value) {
    return std::u16string(reinterpret_cast<const char16_t*>(value.getBuffer()), size_t(value.length()));
}

// Changes the first UTF-16 unit only. Half of a surrogate pair is not a character by itself, so
// such a name stays as it is.
std::u16string capitalised(std::u16string name) {
    if (!name.empty() && !U16_IS_SURROGATE(name[0])) name[0] = char16_t(u_toupper(name[0]));
    return name;
}

std::u16string timeStylePicture(const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    icu::UnicodeString pattern;
    // The cast gives null both when ICU could not create the format and when it is of another
    // class. The pattern is then empty, and build falls back to ":" as the separator.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) simple->toPattern(pattern);
    return windowsPicture(text(pattern));
}

std::u16string fullDatePicture(const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) simple->toPattern(pattern);
    return windowsPicture(text(pattern));
}

// Asks for the locale's own order of a numeric year, month and day. The fallback is already a
// Windows picture and so skips the translation.
std::u16string numericDatePicture(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return u"M/d/yyyy";
    const icu::UnicodeString pattern = generator->getBestPattern(u"yMd", status);
    return U_FAILURE(status) ? u"M/d/yyyy" : windowsPicture(text(pattern));
}

bool isElement(char16_t c, const char16_t* letters) {
    for (; *letters; ++letters)
        if (c == *letters) return true;
    return false;
}

// The literal between the first element of `first` and the next element of
// `second`, outside quotes: ":" in "HH:mm:ss", "." in "d. MM. yyyy".
std::u16string separatorIn(const std::u16string& picture, const char16_t* first, const char16_t* second) {
    // For "d. MM. yyyy" with "dMy" on both sides, the scan passes "d", collects ". " up to the M
    // and trims it to ".". A picture without a separator, such as "yyyyMMdd", is passed over as
    // one run and gives an empty text, which build replaces.
    size_t i = 0;
    while (i < picture.size() && !isElement(picture[i], first))
        ++i;
    while (i < picture.size() && isElement(picture[i], first))
        ++i;
    std::u16string separator;
    while (i < picture.size() && !isElement(picture[i], second))
        separator += picture[i++];
    while (!separator.empty() && separator.back() == u' ')
        separator.pop_back();
    while (!separator.empty() && separator.front() == u' ')
        separator.erase(0, 1);
    return separator;
}

// The order matters: ICU's values come first, the Windows values overwrite them, and the
// separators are read from the pictures that result.
std::unique_ptr<LocaleTexts> build(const LocaleName& name) {
    auto texts = std::make_unique<LocaleTexts>();
    const icu::Locale locale(name.icuName.c_str());
    texts->tag = name.tag;
    texts->lcid = lcidOfTag(name.tag);
    texts->ansiCodePage = ansiCodePageOfTag(name.tag);
    texts->oemCodePage = oemCodePageOfTag(name.tag);
    texts->timeFormat = timeStylePicture(locale);
    texts->shortDate = numericDatePicture(locale);
    texts->longDate = fullDatePicture(locale);

    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    int32_t count = 0;
    const icu::UnicodeString* markers = symbols.getAmPmStrings(count);
    if (count >= 2) {
        texts->am = text(markers[0]);
        texts->pm = text(markers[1]);
    }
    using Symbols = icu::DateFormatSymbols;
    // Standalone names are for a month by itself and the format names for one inside a date. They
    // differ in languages with cases: Russian has "январь" alone but "января" after a day.
    const icu::UnicodeString* standalone = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    for (int i = 0; i < 12 && i < count; ++i)
        texts->months[i] = text(standalone[i]);
    const icu::UnicodeString* inDate = symbols.getMonths(count, Symbols::FORMAT, Symbols::WIDE);
    for (int i = 0; i < 12 && i < count; ++i)
        texts->monthsInDate[i] = text(inDate[i]);
    const icu::UnicodeString* shortMonths =
        symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    for (int i = 0; i < 12 && i < count; ++i)
        texts->abbrevMonths[i] = text(shortMonths[i]);
    // ICU counts weekdays from index 1 = Sunday.
    const icu::UnicodeString* days = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::WIDE);
    // Shifts the week to start on Monday: i = 0 reads ICU's index 2 (Monday) and i = 6 reads index
    // 1 (Sunday). ICU leaves index 0 unused, so seven days need a count of 8.
    for (int i = 0; i < 7 && count >= 8; ++i)
        texts->days[i] = text(days[(i + 1) % 7 + 1]);
    const icu::UnicodeString* shortDays =
        symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    for (int i = 0; i < 7 && count >= 8; ++i)
        texts->abbrevDays[i] = text(shortDays[(i + 1) % 7 + 1]);
    const icu::UnicodeString* eras = symbols.getEras(count);
    // In the Gregorian symbols index 0 is BC and index 1 is AD. A calendar with a single era
    // leaves the field empty.
    if (count >= 2) texts->era = text(eras[1]);

    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    // ICU numbers Sunday 1 and Monday 2, while Windows counts from Monday as 0: Monday gives (2 +
    // 5) % 7 = 0 and Sunday (1 + 5) % 7 = 6.
    if (U_SUCCESS(status)) texts->firstDayOfWeek = (int(calendar->getFirstDayOfWeek(status)) + 5) % 7;

    icu::UnicodeString display;
    // The locale's name in its own language, with the region when icuName has one: "Deutsch
    // (Deutschland)" for de_DE. The English name below is the language alone, "German".
    texts->languageName = text(locale.getDisplayName(locale, display));
    display.remove();
    texts->englishLanguageName = text(locale.getDisplayLanguage(icu::Locale::getEnglish(), display));

    for (const auto& value : kWindowsValues) {
        if (name.tag != value.tag) continue;
        switch (value.type) {
        case LOCALE_S1159:
            texts->am = value.text;
            break;
        case LOCALE_S2359:
            texts->pm = value.text;
            break;
        case LOCALE_SSHORTDATE:
            texts->shortDate = value.text;
            break;
        case LOCALE_SLONGDATE:
            texts->longDate = value.text;
            break;
        default:
            break;
        }
    }
    // Only the standalone names change; monthsInDate keeps ICU's small letters, as Russian writes
    // a month within a date.
    for (const char* tag : kCapitalisedMonths)
        if (name.tag == tag)
            for (auto& month : texts->months)
                month = capitalised(month);

    // Read after the Windows values are in place, so that the separator agrees with the picture
    // shown: de-DE takes "." from "dd.MM.yyyy".
    texts->timeSeparator = separatorIn(texts->timeFormat, u"hH", u"m");
    texts->dateSeparator = separatorIn(texts->shortDate, u"dMy", u"dMy");
    if (texts->timeSeparator.empty()) texts->timeSeparator = u":";
    if (texts->dateSeparator.empty()) texts->dateSeparator = u"/";
    return texts;
}

// The format must take exactly one unsigned value. A 32-bit number has at most ten decimal digits,
// so the buffer is large enough for the formats used here.
std::u16string number(unsigned value, const char* format) {
    char digits[16];
    std::snprintf(digits, sizeof digits, format, value);
    std::u16string out;
    for (const char* p = digits; *p; ++p)
        out += char16_t(*p);
    return out;
}

// "0" month-day-year, "1" day-month-year, "2" year-month-day.
std::u16string dateOrder(const std::u16string& picture) {
    // The first element found decides: "dd.MM.yyyy" gives "1" and "yyyy/MM/dd" gives "2". A
    // picture with none of the three counts as month first.
    for (char16_t c : picture) {
        if (c == u'M') return u"0";
        if (c == u'd') return u"1";
        if (c == u'y') return u"2";
    }
    return u"0";
}

std::mutex& cacheMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

} // namespace

// Returns a pointer into this object, so a caller can copy the text out without making a string.
// Null means only that no field holds the answer; info may still be able to make it.
const std::u16string* LocaleTexts::keptInfo(LCTYPE type) const {
    // The identifiers of each group are consecutive, so the distance from the first is the index:
    // LOCALE_SMONTHNAME3 gives months[2]. The upper bounds keep the index inside the arrays.
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) return &months[type - LOCALE_SMONTHNAME1];
    if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12)
        return &abbrevMonths[type - LOCALE_SABBREVMONTHNAME1];
    if (type >= LOCALE_SDAYNAME1 && type < LOCALE_SDAYNAME1 + 7) return &days[type - LOCALE_SDAYNAME1];
    if (type >= LOCALE_SABBREVDAYNAME1 && type < LOCALE_SABBREVDAYNAME1 + 7)
        return &abbrevDays[type - LOCALE_SABBREVDAYNAME1];
    switch (type) {
    case LOCALE_SLANGUAGE:
        return &languageName;
    case LOCALE_SENGLANGUAGE:
        return &englishLanguageName;
    case LOCALE_S1159:
        return &am;
    case LOCALE_S2359:
        return &pm;
    case LOCALE_STIME:
        return &timeSeparator;
    case LOCALE_SDATE:
        return &dateSeparator;
    case LOCALE_SSHORTDATE:
        return &shortDate;
    case LOCALE_SLONGDATE:
        return &longDate;
    case LOCALE_STIMEFORMAT:
        return &timeFormat;
    default:
        return nullptr;
    }
}

// Handles every type that keptInfo does and adds those made from other fields. For an unknown type
// it returns false and leaves *out untouched.
bool LocaleTexts::info(LCTYPE type, std::u16string* out) const {
    if (const std::u16string* kept = keptInfo(type)) {
        *out = *kept;
        return true;
    }
    switch (type) {
    // Four hexadecimal digits with leading zeros: de-DE gives "0407", and a locale without an
    // identifier of its own gives "0c00".
    case LOCALE_ILANGUAGE:
        *out = number(lcid & 0xFFFF, "%04x");
        return true;
    // Widening char by char is enough because a tag consists of ASCII language and region codes.
    case LOCALE_SNAME:
        *out = std::u16string(tag.begin(), tag.end());
        return true;
    case LOCALE_IDATE:
        *out = dateOrder(shortDate);
        return true;
    // A capital H in a picture means the 24-hour clock, so "HH:mm:ss" gives "1" and "h:mm:ss tt"
    // gives "0".
    case LOCALE_ITIME:
        *out = timeFormat.find(u'H') != std::u16string::npos ? u"1" : u"0";
        return true;
    case LOCALE_IFIRSTDAYOFWEEK:
        *out = number(unsigned(firstDayOfWeek), "%u");
        return true;
    case LOCALE_IDEFAULTANSICODEPAGE:
        *out = number(ansiCodePage, "%u");
        return true;
    default:
        return false;
    }
}

namespace {

const LocaleTexts* findLocaleNamed(const LocaleName& name) {
    // Held during build as well, so two threads asking for a new locale cannot both build it and
    // end up with different addresses for the same tag.
    std::lock_guard lock(cacheMutex());
    static auto* cache = new std::map<std::string, std::unique_ptr<LocaleTexts>>;
    // A missing tag gets an empty entry here, which the next line fills under the same lock. The
    // map owns the object through a pointer, so its address stays valid as the map grows.
    auto& entry = (*cache)[name.tag];
    if (!entry) entry = build(name);
    return entry.get();
}

} // namespace

// Null means that the identifier is unknown or ICU lacks data for its locale; the API calls report
// that as ERROR_INVALID_PARAMETER.
const LocaleTexts* findLocale(LCID lcid) {
    const bool device =
        lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0 || lcid == kCustomLocale;
    // The device's own texts are asked for on every formatted date and time;
    // each thread keeps them until the device locale is set again. Texts are
    // never freed, and the generation is read before the locale: texts kept
    // under a generation are those of that locale or of a later one, which
    // the next generation then replaces.
    thread_local LastAnswer<unsigned, const LocaleTexts*> deviceTexts
        __attribute__((tls_model("initial-exec")));
    if (device) {
        // If this is the first use of the device locale, the number read is 0 and deviceLocale()
        // raises it to 1. The texts are then kept under 0, and the next call looks them up once
        // more under 1.
        const unsigned generation = deviceLocaleGeneration();
        if (const LocaleTexts* const* kept = deviceTexts.find(generation); kept && *kept) return *kept;
        const LocaleTexts* texts = findLocaleNamed(deviceLocale());
        deviceTexts.keep(generation, texts);
        return texts;
    }
    LocaleName name;
    // Going through the tag brings different identifiers to one cache entry: 0x0007 and 0x0407
    // both become "de-DE" and share the same texts.
    const std::string tag = tagOfLcid(lcid);
    if (tag.empty() || !resolveLocaleName(tag, &name)) return nullptr;
    return findLocaleNamed(name);
}

} // namespace wce::nls
