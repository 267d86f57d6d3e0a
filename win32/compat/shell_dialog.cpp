// The device shell's dialog initialisation on desktop Windows: the full-screen
// sizes are the device's (the screen below the shell's title bar). Desktop
// captions have no Done button; the dialog's IDOK is reached as a command.
#include <aygshell.h>
#include <windows.h>

extern "C" BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    if (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG | SHIDIF_FULLSCREENNOMENUBAR)) {
        const int top = GetSystemMetrics(SM_CYCAPTION);
        SetWindowPos(info->hDlg, nullptr, 0, top, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}
