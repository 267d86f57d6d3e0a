// WideCharToMultiByte and MultiByteToWideChar.
#include <winbase.h>
#include <winnls.h>

#include <cstring>
#include <string>

#include "fault/fault.h"
#include "nls/code_page.h"

namespace {

// The flags Windows defines for each direction; the conversion itself does
// not need them (no best-fit mapping, no composition).
constexpr DWORD kWideFlags = 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0200 | 0x0400;
constexpr DWORD kMultiFlags = 0x0001 | 0x0002 | 0x0004 | 0x0008;
// The one flag that changes the outcome here; the others are accepted and ignored.
constexpr DWORD kErrorOnInvalid = 0x0008;
constexpr DWORD kNoUnicodeTranslation = 1113;

// Counts the terminator, so "ab" gives 3 and the converted text ends in a null too. The text must
// be null-terminated.
size_t wideLength(LPCWSTR text) {
    size_t length = 0;
    while (text[length])
        ++length;
    return length + 1;
}

} // namespace

extern "C" {

// Converts into a temporary string, then either reports its size or copies it. The return value
// counts bytes, and 0 means failure with the last error set. A terminator is written only if it
// was part of the counted input.
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multi,
                               int multiSize, LPCSTR defaultChar, LPBOOL usedDefault) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A null buffer is allowed only with size 0, which asks for the size needed. The only negative
    // count accepted is -1, for null-terminated text.
    if (!wide || wideCount == 0 || wideCount < -1 || multiSize < 0 || (multiSize > 0 && !multi)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT page = wce::nls::resolveCodePage(codePage);
    // UTF-8 holds every character, so a default character means nothing there.
    if (page == CP_UTF8 && (defaultChar || usedDefault)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kWideFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const size_t length = wideCount == -1 ? wideLength(wide) : size_t(wideCount);
    std::string bytes;
    bool defaulted = false;
    if (!wce::nls::encode(page, wide, length, defaultChar, &bytes, &defaulted)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Set before the size checks, so a size query or a buffer that is too small still tells the
    // caller about defaults.
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
    if (multiSize == 0) return int(bytes.size());
    // Nothing is copied unless all of it fits: 5 bytes into a buffer of 4 fails and leaves the
    // buffer untouched.
    if (bytes.size() > size_t(multiSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(multi, bytes.data(), bytes.size());
    return int(bytes.size());
}

// The same course as WideCharToMultiByte, but sizes and the result count UTF-16 units. The page
// goes to decode unresolved, since no check here depends on it.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multi, int multiCount, LPWSTR wide,
                               int wideSize) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!multi || multiCount == 0 || multiCount < -1 || wideSize < 0 || (wideSize > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kMultiFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // The added 1 takes in the terminator, as wideLength does.
    const size_t length = multiCount == -1 ? std::strlen(multi) + 1 : size_t(multiCount);
    std::u16string text;
    bool invalid = false;
    if (!wce::nls::decode(codePage, multi, length, &text, &invalid)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Tested before the size, so a query with wideSize 0 fails on invalid input as well instead of
    // returning a length.
    if (invalid && (flags & kErrorOnInvalid)) {
        SetLastError(kNoUnicodeTranslation);
        return 0;
    }
    if (wideSize == 0) return int(text.size());
    if (text.size() > size_t(wideSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // wideSize and text.size() are in units while memcpy takes bytes: 3 units copy 6 bytes.
    std::memcpy(wide, text.data(), text.size() * sizeof(WCHAR));
    return int(text.size());
}

} // extern "C"
