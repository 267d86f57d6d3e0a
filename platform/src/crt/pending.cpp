// Placeholder runtime helpers until the real ones land.
#include <tchar.h>
#include <winbase.h>
#include <winuser.h>

namespace wce {
// Supplies wide-character runtime and string functions of which just wcslen and lstrlenW inspect
// their text. The others return a fixed result or hand back the pointer they were given, and the
// formatters that return 0 first write a terminator, leaving an empty string. wcslen needs a
// non-null, terminated string.
size_t wcslen(const WCHAR* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}
int wcscmp(const WCHAR*, const WCHAR*) { return 0; }
int wcsncmp(const WCHAR*, const WCHAR*, size_t) { return 0; }
WCHAR* wcscpy(WCHAR* dest, const WCHAR*) { return dest; }
WCHAR* wcsncpy(WCHAR* dest, const WCHAR*, size_t) { return dest; }
WCHAR* wcscat(WCHAR* dest, const WCHAR*) { return dest; }
const WCHAR* wcschr(const WCHAR*, WCHAR) { return nullptr; }
int swprintf(WCHAR* buffer, const WCHAR*, ...) {
    buffer[0] = 0;
    return 0;
}
int vswprintf(WCHAR* buffer, const WCHAR*, va_list) {
    buffer[0] = 0;
    return 0;
}
int _snwprintf(WCHAR*, size_t, const WCHAR*, ...) { return -1; }
size_t wcstombs(char*, const WCHAR*, size_t) { return size_t(-1); }
size_t mbstowcs(WCHAR*, const char*, size_t) { return size_t(-1); }
long _wtol(const WCHAR*) { return 0; }
int _wtoi(const WCHAR*) { return 0; }
} // namespace wce

extern "C" {
int WINAPI wsprintfW(LPWSTR buffer, LPCWSTR, ...) {
    buffer[0] = 0;
    return 0;
}
// Null counts as length 0 here; the test must come first because wcslen reads through its pointer
// at once.
int WINAPI lstrlenW(LPCWSTR s) { return s ? int(wce::wcslen(s)) : 0; }
int WINAPI lstrcmpW(LPCWSTR, LPCWSTR) { return 0; }
int WINAPI lstrcmpiW(LPCWSTR, LPCWSTR) { return 0; }
LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR) { return dest; }
HLOCAL WINAPI LocalAlloc(UINT, SIZE_T) { return nullptr; }
HLOCAL WINAPI LocalFree(HLOCAL memory) { return memory; }
}
