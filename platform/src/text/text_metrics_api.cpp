#include "winbase.h"
#include "wingdi.h"
#include "winerror.h"

#include "fault/fault.h"

BOOL WINAPI GetTextExtentPoint32W(HDC, LPCWSTR, int, LPSIZE) {
    if (WCE_FAULT("GetTextExtentPoint32W")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL WINAPI GetTextExtentExPointW(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE) {
    if (WCE_FAULT("GetTextExtentExPointW")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL WINAPI GetTextMetricsW(HDC, LPTEXTMETRICW) {
    if (WCE_FAULT("GetTextMetricsW")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

int WINAPI GetTextFaceW(HDC, int, LPWSTR) {
    if (WCE_FAULT("GetTextFaceW")) {}
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}
