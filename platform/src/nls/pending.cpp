// Placeholder entry points until the locale services land.
#include <winbase.h>
#include <winnls.h>

#include "wce/host.h"

namespace wce::host {
// Gives constant answers: the setter, the formatters and the conversions fail, while the getters
// agree on one US English device, "en-US" with identifier 0x0409 and code page 1252.
bool setLocale(const std::string&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
std::string locale() { return "en-US"; }
} // namespace wce::host

extern "C" {
// Whatever the type, it is refused with the flags error, as for one that is not known.
int WINAPI GetLocaleInfoW(LCID, LCTYPE, LPWSTR, int) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
}
int WINAPI GetTimeFormatW(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
int WINAPI GetDateFormatW(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
LCID WINAPI GetUserDefaultLCID(void) { return 0x0409; }
LCID WINAPI GetSystemDefaultLCID(void) { return 0x0409; }
UINT WINAPI GetACP(void) { return 1252; }
// The output buffer is not written, so callers must check for 0 before reading it.
int WINAPI WideCharToMultiByte(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
int WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR, int, LPWSTR, int) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
}
