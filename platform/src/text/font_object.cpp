#include "winbase.h"
#include "wingdi.h"
#include "winerror.h"

#include "fault/fault.h"

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
    if (WCE_FAULT("CreateFontIndirectW") || !font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}
