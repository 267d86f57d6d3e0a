#include "winbase.h"
#include "winerror.h"
#include "winuser.h"

#include "fault/fault.h"

int WINAPI DrawTextW(HDC, LPCWSTR, int, LPRECT, UINT) {
    if (WCE_FAULT("DrawTextW")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}
