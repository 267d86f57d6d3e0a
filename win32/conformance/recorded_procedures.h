// Dialog procedures that the recorder runs under Wine and the platform's
// tests run again, so both sides see the same dialog.
#pragma once
#include <windows.h>

namespace recorded {

// Takes the first focus and nothing else.
inline INT_PTR CALLBACK focusFirstProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Once shown and painted, the box has Done posted to it, which ends it with 5.
inline INT_PTR CALLBACK endFromQueueProc(HWND d, UINT m, WPARAM wp, LPARAM) {
    static bool posted = false;
    if (m == WM_INITDIALOG) {
        posted = false;
        return TRUE;
    }
    if (m == WM_PAINT && !posted) {
        posted = true;
        PostMessageW(d, WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
        EndDialog(d, 5);
        return TRUE;
    }
    return FALSE;
}

} // namespace recorded
