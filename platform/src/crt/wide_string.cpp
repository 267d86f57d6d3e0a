// The runtime's 16-bit string primitives.
#include <tchar.h>

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/address_sanitizer.h"

namespace wce {

size_t wcslen(const WCHAR* s) {
#if defined(__SSE2__) && !defined(WCE_ADDRESS_SANITIZER)
    // Eight characters at a time, from the aligned 16 bytes that hold s on:
    // an aligned block never crosses into another page, so the block that
    // holds the terminator is mapped whatever follows it. (The address
    // sanitizer would see the bytes after the terminator being read.)
    const auto address = reinterpret_cast<uintptr_t>(s);
    if (address % 2 == 0) {
        const auto* block = reinterpret_cast<const __m128i*>(address & ~uintptr_t(15));
        const unsigned before = unsigned(address & 15);
        const auto zeros = [&block] {
            return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), _mm_setzero_si128())));
        };
        unsigned found = zeros() >> before << before;
        while (!found) {
            ++block;
            found = zeros();
        }
        const auto end = reinterpret_cast<uintptr_t>(block) + unsigned(__builtin_ctz(found));
        return size_t(end - address) / 2;
    }
#endif
    const WCHAR* end = s;
    while (*end)
        ++end;
    return size_t(end - s);
}

// Code units compare as unsigned 16-bit numbers; the result is -1, 0 or 1.
int wcscmp(const WCHAR* a, const WCHAR* b) { return wcsncmp(a, b, size_t(-1)); }

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (!a[i]) return 0;
    }
    return 0;
}

WCHAR* wcscpy(WCHAR* dest, const WCHAR* src) {
    WCHAR* out = dest;
    while ((*out++ = *src++)) {
    }
    return dest;
}

// As the C runtime: pads with zeros up to n and leaves the text unterminated
// when src has n or more characters.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        dest[i] = src[i];
    for (; i < n; ++i)
        dest[i] = 0;
    return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* src) {
    wcscpy(dest + wcslen(dest), src);
    return dest;
}

// The terminator counts as part of the string, so wcschr(s, 0) finds the end.
const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}

} // namespace wce
