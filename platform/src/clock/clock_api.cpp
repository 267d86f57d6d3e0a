#include <tchar.h>
#include <winbase.h>

#include "wce/host.h"

namespace wce::host {
bool setTimeZone(const std::string&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
std::string timeZone() { return "UTC"; }
bool freezeClock(int, int, int, int, int, int, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
bool setClock(int, int, int, int, int, int, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
void advanceClock(int64_t) {}
bool clockFrozen() { return false; }
int64_t clockNow() { return 0; }
} // namespace wce::host

extern "C" {
void WINAPI GetLocalTime(LPSYSTEMTIME time) { *time = SYSTEMTIME{}; }
void WINAPI GetSystemTime(LPSYSTEMTIME time) { *time = SYSTEMTIME{}; }
BOOL WINAPI SetLocalTime(const SYSTEMTIME*) { return FALSE; }
DWORD WINAPI GetTickCount(void) { return 0; }
void WINAPI Sleep(DWORD) {}
__time64_t _time64(__time64_t* out) {
    if (out) *out = 0;
    return 0;
}
struct tm* _localtime64(const __time64_t*) { return nullptr; }
struct tm* _gmtime64(const __time64_t*) { return nullptr; }
}
