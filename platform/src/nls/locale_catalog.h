// The locales the device can be set to: tags, their Windows locale
// identifiers and code pages.
#pragma once
#include <windef.h>

#include <string>

namespace wce::nls {

// What Windows reports for a locale it has no identifier for.
inline constexpr LCID kCustomLocale = 0x0C00;

struct LocaleName {
    std::string tag;     // "de-DE": language and region, as LOCALE_SNAME gives it
    std::string icuName; // "de_DE", or with a script where the region implies one ("zh_Hant_TW")
};

// Reads "en-US", "sl_SI", "en_GB.UTF-8", "de" (the language's usual region);
// false when ICU has no data for the locale.
bool resolveLocaleName(const std::string& input, LocaleName* out);

// The identifier of a tag, kCustomLocale when the table has none.
LCID lcidOfTag(const std::string& tag);
// The tag of an identifier (sort bits ignored, a bare language taken as its
// main region); empty when unknown.
std::string tagOfLcid(LCID lcid);

UINT ansiCodePageOfTag(const std::string& tag);
UINT oemCodePageOfTag(const std::string& tag);

} // namespace wce::nls
