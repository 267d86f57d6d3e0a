/*
 * Keeps one error code per thread, starting out as ERROR_SUCCESS.
 */
#include <winbase.h>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" {
DWORD WINAPI GetLastError(void) { return lastError; }
void WINAPI SetLastError(DWORD error) { lastError = error; }
}
