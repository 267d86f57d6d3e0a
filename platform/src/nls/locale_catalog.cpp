/*
 * Turns locale names as users and POSIX variables write them into a language-region tag plus the
 * name ICU has data under, and maps such tags to Windows identifiers and code pages.
 * resolveLocaleName produces the tag spelling that the other functions compare letter by letter,
 * so names from outside must pass through it first. The rest are plain searches of constant
 * tables, with no shared state and no locking.
 */
#include "nls/locale_catalog.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <cstring>

namespace wce::nls {

namespace {

// Searched in both directions, by tag in lcidOfTag and by identifier in tagOfLcid. The first match
// wins, so a repeated tag or identifier would hide the later row.
struct KnownLocale {
    const char* tag;
    LCID lcid;
};

// The identifiers Windows assigns to the locales a device is likely to use.
constexpr KnownLocale kLocales[] = {
    {"en-US", 0x0409}, {"en-GB", 0x0809}, {"en-AU", 0x0C09}, {"en-CA", 0x1009}, {"en-NZ", 0x1409},
    {"en-IE", 0x1809}, {"en-ZA", 0x1C09}, {"en-IN", 0x4009}, {"de-DE", 0x0407}, {"de-CH", 0x0807},
    {"de-AT", 0x0C07}, {"de-LU", 0x1007}, {"de-LI", 0x1407}, {"fr-FR", 0x040C}, {"fr-BE", 0x080C},
    {"fr-CA", 0x0C0C}, {"fr-CH", 0x100C}, {"fr-LU", 0x140C}, {"it-IT", 0x0410}, {"it-CH", 0x0810},
    {"es-ES", 0x0C0A}, {"es-MX", 0x080A}, {"es-AR", 0x2C0A}, {"nl-NL", 0x0413}, {"nl-BE", 0x0813},
    {"pt-BR", 0x0416}, {"pt-PT", 0x0816}, {"sv-SE", 0x041D}, {"sv-FI", 0x081D}, {"da-DK", 0x0406},
    {"nb-NO", 0x0414}, {"nn-NO", 0x0814}, {"fi-FI", 0x040B}, {"is-IS", 0x040F}, {"ca-ES", 0x0403},
    {"eu-ES", 0x042D}, {"gl-ES", 0x0456}, {"sl-SI", 0x0424}, {"cs-CZ", 0x0405}, {"sk-SK", 0x041B},
    {"pl-PL", 0x0415}, {"hu-HU", 0x040E}, {"hr-HR", 0x041A}, {"ro-RO", 0x0418}, {"sq-AL", 0x041C},
    {"ru-RU", 0x0419}, {"uk-UA", 0x0422}, {"bg-BG", 0x0402}, {"be-BY", 0x0423}, {"mk-MK", 0x042F},
    {"kk-KZ", 0x043F}, {"el-GR", 0x0408}, {"tr-TR", 0x041F}, {"he-IL", 0x040D}, {"ar-SA", 0x0401},
    {"ar-EG", 0x0C01}, {"fa-IR", 0x0429}, {"et-EE", 0x0425}, {"lv-LV", 0x0426}, {"lt-LT", 0x0427},
    {"vi-VN", 0x042A}, {"th-TH", 0x041E}, {"ja-JP", 0x0411}, {"ko-KR", 0x0412}, {"zh-CN", 0x0804},
    {"zh-TW", 0x0404}, {"zh-HK", 0x0C04}, {"zh-SG", 0x1004}, {"hi-IN", 0x0439}, {"id-ID", 0x0421},
    {"ms-MY", 0x043E},
};

// One row serves whole languages whatever their region. Chinese and the OEM page of en-US depend
// on the region and are decided in code before this table is searched.
struct CodePages {
    const char* languages; // space separated
    UINT ansi;
    UINT oem;
};

constexpr CodePages kCodePages[] = {
    {"sl cs sk pl hu hr ro sq bs", 1250, 852},
    {"ru uk bg be mk kk sr", 1251, 866},
    {"el", 1253, 737},
    {"tr az", 1254, 857},
    {"he", 1255, 862},
    {"ar fa ur", 1256, 720},
    {"et lv lt", 1257, 775},
    {"vi", 1258, 1258},
    {"th", 874, 874},
    {"ja", 932, 932},
    {"ko", 949, 949},
};

// A tag without a hyphen comes back whole, because find then gives npos.
std::string languageOf(const std::string& tag) { return tag.substr(0, tag.find('-')); }

// Compares whole words: the length test keeps "s" from matching "sl" in "sl cs sk".
bool hasWord(const char* words, const std::string& word) {
    const size_t length = word.size();
    for (const char* p = words; *p;) {
        const char* end = std::strchr(p, ' ');
        const size_t size = end ? size_t(end - p) : std::strlen(p);
        if (size == length && std::strncmp(p, word.data(), length) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

// ICU's list of the locales it has data for, by name: the C list, which the
// C++ one is made from, without making a Locale object of every entry.
bool icuHasData(const std::string& name) {
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i)
        if (name == uloc_getAvailable(i)) return true;
    return false;
}

std::string trimPosixSuffix(const std::string& input) {
    // "en_GB.UTF-8", "de_DE@euro": the encoding and modifier name nothing ICU needs.
    return input.substr(0, input.find_first_of(".@"));
}

} // namespace

bool resolveLocaleName(const std::string& input, LocaleName* out) {
    std::string tag = trimPosixSuffix(input);
    // POSIX names use an underscore, while forLanguageTag reads hyphenated tags.
    for (char& c : tag)
        if (c == '_') c = '-';
    if (tag.empty() || tag == "C" || tag == "POSIX") return false;

    UErrorCode status = U_ZERO_ERROR;
    icu::Locale requested = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || requested.isBogus() || !*requested.getLanguage()) return false;
    icu::Locale full(requested);
    // Fills in what the input left out: "de" becomes de_Latn_DE, which supplies the region that
    // the tag needs.
    full.addLikelySubtags(status);
    if (U_FAILURE(status)) return false;

    const std::string language = full.getLanguage();
    const std::string region = full.getCountry();
    if (region.empty()) return false;
    const std::string plain = language + "_" + region;
    std::string icuName;
    // The name as asked comes first, then language and region, then the form with its script.
    // "de-Latn-DE" is found as de_DE, whereas "zh-TW" needs the last form, zh_Hant_TW.
    if (icuHasData(requested.getName()))
        icuName = requested.getName();
    else if (icuHasData(plain))
        icuName = plain;
    else if (icuHasData(full.getName()))
        icuName = full.getName();
    else
        return false;

    // The script is left out to match the spelling in kLocales. out is written only once
    // everything has succeeded, so a failed call leaves it alone.
    out->tag = language + "-" + region;
    out->icuName = icuName;
    return true;
}

LCID lcidOfTag(const std::string& tag) {
    for (const auto& known : kLocales)
        if (tag == known.tag) return known.lcid;
    return kCustomLocale;
}

std::string tagOfLcid(LCID lcid) {
    // The mask drops the sort bits. A language without a sublanguage then gets its main one:
    // 0x0007 becomes 0x0407 (de-DE), and 0x0004 becomes 0x0804 (zh-CN) rather than 0x0404 (zh-TW).
    // Zero is left as it is and matches no row.
    LCID language = lcid & 0xFFFF;
    // A bare primary language means its main sublanguage.
    if ((language & 0xFC00) == 0 && language != 0) language |= (language == 0x0004 ? 0x0800 : 0x0400);
    for (const auto& known : kLocales)
        if (known.lcid == language) return known.tag;
    return {};
}

UINT ansiCodePageOfTag(const std::string& tag) {
    const std::string language = languageOf(tag);
    // Traditional Chinese regions use page 950 and the others 936, so the language alone cannot
    // decide.
    if (language == "zh") return tag == "zh-TW" || tag == "zh-HK" || tag == "zh-MO" ? 950 : 936;
    for (const auto& pages : kCodePages)
        if (hasWord(pages.languages, language)) return pages.ansi;
    return 1252;
}

UINT oemCodePageOfTag(const std::string& tag) {
    const std::string language = languageOf(tag);
    if (language == "zh") return ansiCodePageOfTag(tag);
    // Must come before the fallback, which gives the other English locales 850.
    if (tag == "en-US") return 437;
    for (const auto& pages : kCodePages)
        if (hasWord(pages.languages, language)) return pages.oem;
    return 850;
}

} // namespace wce::nls
