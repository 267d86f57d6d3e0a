// _wtol, _wtoi and the runtime's conversions to and from the device's ANSI
// code page, as after setlocale(LC_ALL, ".ACP").
#include <tchar.h>
#include <unicode/utf16.h>
#include <winnls.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "nls/code_page.h"

namespace wce {

namespace {

bool isBlank(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

// Saturates at the 32-bit range of the Windows long and sets ERANGE there;
// digits after an overflow are still read, so no wrap-around shows through.
long _wtol(const WCHAR* s) {
    if (!s) return 0;
    while (isBlank(*s))
        ++s;
    bool negative = false;
    if (*s == u'-' || *s == u'+') negative = *s++ == u'-';
    const long long limit = negative ? -(long long)INT32_MIN : INT32_MAX;
    long long value = 0;
    bool overflow = false;
    for (; *s >= u'0' && *s <= u'9'; ++s) {
        value = value * 10 + (*s - u'0');
        if (value > limit) {
            overflow = true;
            value = limit;
        }
    }
    if (overflow) errno = ERANGE;
    return long(negative ? -value : value);
}

int _wtoi(const WCHAR* s) { return int(_wtol(s)); }

// A text the code page holds whole and that fits is converted in one go;
// otherwise characters are converted one at a time, so that the bytes before
// one the code page cannot hold are written, as the runtime leaves them, and
// a character that does not fit is not cut.
size_t wcstombs(char* dest, const WCHAR* src, size_t count) {
    if (!src) {
        errno = EINVAL;
        return size_t(-1);
    }
    const size_t length = wcslen(src);
    // On a single-byte page a text of known characters is one byte each,
    // written in place. Where that stops early, the bytes it wrote are the
    // ones the ways below write first.
    if ((!dest || length <= count) && nls::encodeSingleBytes(CP_ACP, src, length, dest)) {
        if (dest && length < count) dest[length] = '\0';
        return length;
    }
    std::string bytes;
    bool defaulted = false;
    if (nls::encode(CP_ACP, src, length, nullptr, &bytes, &defaulted) && !defaulted &&
        (!dest || bytes.size() <= count)) {
        if (dest) {
            std::memcpy(dest, bytes.data(), bytes.size());
            if (bytes.size() < count) dest[bytes.size()] = '\0';
        }
        return bytes.size();
    }
    size_t written = 0;
    for (size_t i = 0;; ++i) {
        if (!src[i]) {
            if (dest && written < count) dest[written] = '\0';
            return written;
        }
        const size_t units = U16_IS_LEAD(src[i]) && U16_IS_TRAIL(src[i + 1]) ? 2 : 1;
        if (!nls::encode(CP_ACP, src + i, units, nullptr, &bytes, &defaulted) || defaulted) {
            errno = EILSEQ;
            return size_t(-1);
        }
        i += units - 1;
        if (dest) {
            if (written + bytes.size() > count) return written;
            std::memcpy(dest + written, bytes.data(), bytes.size());
        }
        written += bytes.size();
    }
}

size_t mbstowcs(WCHAR* dest, const char* src, size_t count) {
    if (!src) {
        errno = EINVAL;
        return size_t(-1);
    }
    std::u16string text;
    bool invalid = false;
    const size_t length = std::strlen(src);
    if (length && (!nls::decode(CP_ACP, src, length, &text, &invalid) || invalid)) {
        errno = EILSEQ;
        return size_t(-1);
    }
    if (!dest) return text.size();
    const size_t stored = text.size() < count ? text.size() : count;
    std::memcpy(dest, text.data(), stored * sizeof(WCHAR));
    if (stored < count) dest[stored] = 0;
    return stored;
}

} // namespace wce
