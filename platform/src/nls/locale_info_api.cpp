// GetLocaleInfoW.
#include <winbase.h>
#include <winnls.h>

#include "fault/fault.h"
#include "nls/locale_texts.h"
#include "nls/text_result.h"

// Texts the locale already holds are copied straight from it; the others are made for this call.
// Every failure returns 0.
extern "C" int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    const wce::nls::LocaleTexts* texts = wce::nls::findLocale(locale);
    if (!texts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The device has no user overrides, so asking without them changes nothing.
    const LCTYPE asked = type & ~LCTYPE(LOCALE_NOUSEROVERRIDE);
    // Only LOCALE_NOUSEROVERRIDE was removed from the type. Any other modifier bit is still in it,
    // so the type matches nothing here or in info and ends as ERROR_INVALID_FLAGS.
    if (const std::u16string* kept = texts->keptInfo(asked)) return wce::nls::copyResult(*kept, data, size);
    std::u16string text;
    if (!texts->info(asked, &text)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return wce::nls::copyResult(text, data, size);
}
