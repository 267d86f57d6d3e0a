// GetTimeFormatW and GetDateFormatW.
#include <winbase.h>
#include <winnls.h>

#include "fault/fault.h"
#include "nls/locale_texts.h"
#include "nls/picture_format.h"
#include "nls/text_result.h"

namespace {

constexpr DWORD kTimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                             TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;

} // namespace

extern "C" {

int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT("GetTimeFormatW")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    // A picture of the caller's own leaves nothing for the locale to override.
    if ((flags & ~kTimeFlags) || (picture && (flags & LOCALE_NOUSEROVERRIDE))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const wce::nls::LocaleTexts* texts = wce::nls::findLocale(locale);
    if (!texts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME now;
    if (!time) {
        GetLocalTime(&now);
        time = &now;
    }
    std::u16string text;
    DWORD error = 0;
    if (!wce::nls::formatTime(*texts, flags, *time, picture, &text, &error)) {
        SetLastError(error);
        return 0;
    }
    return wce::nls::copyResult(text, data, size);
}

int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT("GetDateFormatW")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    const bool both = (flags & DATE_SHORTDATE) && (flags & DATE_LONGDATE);
    const bool pictureWithStyle = picture && (flags & kDateFlags);
    if ((flags & ~kDateFlags) || both || pictureWithStyle) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const wce::nls::LocaleTexts* texts = wce::nls::findLocale(locale);
    if (!texts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME today;
    if (!date) {
        GetLocalTime(&today);
        date = &today;
    }
    // Windows formats dates of the Gregorian calendar from its FILETIME epoch on.
    if (date->wYear < 1601) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    DWORD error = 0;
    if (!wce::nls::formatDate(*texts, flags, *date, picture, &text, &error)) {
        SetLastError(error);
        return 0;
    }
    return wce::nls::copyResult(text, data, size);
}

} // extern "C"
