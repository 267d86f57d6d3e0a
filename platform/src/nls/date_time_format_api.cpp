// GetTimeFormatW and GetDateFormatW.
#include <winbase.h>
#include <winnls.h>

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "fault/fault.h"
#include "nls/locale_texts.h"
#include "nls/picture_format.h"
#include "nls/text_result.h"

namespace {

constexpr DWORD kTimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                             TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;

using Formatter = bool (*)(const wce::nls::LocaleTexts&, DWORD, const SYSTEMTIME&, const WCHAR*,
                           std::u16string*, DWORD*);
using Acceptable = bool (*)(const SYSTEMTIME&);

bool anyTime(const SYSTEMTIME&) { return true; }

// Windows formats dates of the Gregorian calendar from its FILETIME epoch on.
bool fromFileTimeEpoch(const SYSTEMTIME& date) { return date.wYear >= 1601; }

// The texts already made: a reload formats the same few times of day (and a
// log line's stamp) over and over. A locale's texts never change, so the
// texts' address stands for the locale; the picture is kept whole.
class FormattedTexts {
public:
    using Key =
        std::tuple<Formatter, const wce::nls::LocaleTexts*, DWORD, uint64_t, uint64_t, bool, std::u16string>;
    static Key keyOf(Formatter format, const wce::nls::LocaleTexts* texts, DWORD flags,
                     const SYSTEMTIME& when, LPCWSTR picture) {
        uint64_t fields[2] = {};
        static_assert(sizeof(SYSTEMTIME) == sizeof fields);
        std::memcpy(fields, &when, sizeof when);
        return {format,
                texts,
                flags,
                fields[0],
                fields[1],
                picture != nullptr,
                picture ? std::u16string(picture) : std::u16string()};
    }
    bool find(const Key& key, std::u16string* text) {
        std::lock_guard lock(mutex_);
        auto found = texts_.find(key);
        if (found == texts_.end()) return false;
        *text = found->second;
        return true;
    }
    void keep(Key key, const std::u16string& text) {
        std::lock_guard lock(mutex_);
        // A bound on what is kept: a program that formats every minute of a
        // year starts over now and then.
        if (texts_.size() >= 4096) texts_.clear();
        texts_.emplace(std::move(key), text);
    }

private:
    std::mutex mutex_;
    std::map<Key, std::u16string> texts_;
};

FormattedTexts& formattedTexts() {
    static auto* texts = new FormattedTexts;
    return *texts;
}

// What both calls do once their own flags are checked: find the locale, take
// the local time when the caller gave none, and write the result. A time
// that acceptable turns away is ERROR_INVALID_PARAMETER.
int formatFor(LCID locale, DWORD flags, const SYSTEMTIME* when, LPCWSTR picture, LPWSTR data, int size,
              Formatter format, Acceptable acceptable) {
    const wce::nls::LocaleTexts* texts = wce::nls::findLocale(locale);
    if (!texts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME now;
    if (!when) {
        GetLocalTime(&now);
        when = &now;
    }
    if (!acceptable(*when)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    FormattedTexts::Key key = FormattedTexts::keyOf(format, texts, flags, *when, picture);
    if (formattedTexts().find(key, &text)) return wce::nls::copyResult(text, data, size);
    DWORD error = 0;
    if (!format(*texts, flags, *when, picture, &text, &error)) {
        SetLastError(error);
        return 0;
    }
    formattedTexts().keep(std::move(key), text);
    return wce::nls::copyResult(text, data, size);
}

} // namespace

extern "C" {

int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    // A picture of the caller's own leaves nothing for the locale to override.
    if ((flags & ~kTimeFlags) || (picture && (flags & LOCALE_NOUSEROVERRIDE))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return formatFor(locale, flags, time, picture, data, size, wce::nls::formatTime, anyTime);
}

int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT()) {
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
    return formatFor(locale, flags, date, picture, data, size, wce::nls::formatDate, fromFileTimeEpoch);
}

} // extern "C"
