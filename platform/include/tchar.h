// The runtime's 16-bit wide-string helpers. They are overloads for WCHAR, so
// they sit beside the C library's 32-bit wchar_t functions without clashing.
#pragma once
#include "windef.h"
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

namespace wce {
size_t wcslen(const WCHAR* s);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t n);
WCHAR* wcscat(WCHAR* dest, const WCHAR* src);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
// The two-argument form of the Windows runtime: no buffer size. %s and %c take
// wide arguments, %hs and %hc narrow ones. Returns the characters written.
int swprintf(WCHAR* buffer, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args);
// The counted form, as _snwprintf: -1 when the text does not fit.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
// To the device's ANSI code page; (size_t)-1 at a character it cannot hold.
size_t wcstombs(char* dest, const WCHAR* src, size_t count);
size_t mbstowcs(WCHAR* dest, const char* src, size_t count);
// Leading blanks, a sign and decimal digits; saturates at LONG range with errno ERANGE.
long _wtol(const WCHAR* s);
int _wtoi(const WCHAR* s);
} // namespace wce

using wce::_snwprintf;
using wce::_wtoi;
using wce::_wtol;
using wce::mbstowcs;
using wce::swprintf;
using wce::vswprintf;
using wce::wcscat;
using wce::wcschr;
using wce::wcscmp;
using wce::wcscpy;
using wce::wcslen;
using wce::wcsncmp;
using wce::wcsncpy;
using wce::wcstombs;

// The runtime's 64-bit calendar time, on the device's clock and time zone.
typedef int64_t __time64_t;
extern "C" {
__time64_t _time64(__time64_t* out);
// The device's local time; null when the time cannot be converted. The result
// is the runtime's per-thread buffer.
struct tm* _localtime64(const __time64_t* time);
struct tm* _gmtime64(const __time64_t* time);
}
