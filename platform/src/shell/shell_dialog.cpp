// SHInitDialog: the shell's full-screen form of a dialog, with the Done
// button drawn in its caption.
#include "aygshell.h"
#include "fault/fault.h"
#include "windows.h"

extern "C" {

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    HWND dialog = info->hDlg;
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
        SetWindowLongW(dialog, GWL_EXSTYLE, exStyle | LONG(WS_EX_CAPTIONOKBTN));
    }
    if (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG | SHIDIF_FULLSCREENNOMENUBAR)) {
        // The top of the screen stays the shell's title bar.
        int top = GetSystemMetrics(SM_CYCAPTION);
        SetWindowPos(dialog, nullptr, 0, top, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The caption changed: draw it again with the Done button.
    constexpr UINT kSwpFrameChanged = 0x0020;
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | kSwpFrameChanged);
    return TRUE;
}

} // extern "C"
