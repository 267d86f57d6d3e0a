#include "winbase.h"
#include "wingdi.h"
#include "winerror.h"

#include "fault/fault.h"

BOOL WINAPI ExtTextOutW(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const int*) {
    if (WCE_FAULT("ExtTextOutW")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
