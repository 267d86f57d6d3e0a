// Reaching a dialog's controls by their identifiers.
#include "dialog_state.h"
#include "dialog_template.h"
#include "fault/fault.h"
#include "window.h"

using namespace wce::user;

extern "C" {

// Finds a dialog's controls by identifier and passes work on to them as window messages.
// GetDlgItem searches the dialog's direct children, and the helpers for text, check state and
// single messages go through it, so a missing control surfaces there as 0 or FALSE.
// CheckRadioButton walks the children itself because it needs a range of identifiers.
// MapDialogRect and GetDialogBaseUnits touch no control: they work from the pixel size of a font's
// dialog units.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
    if (WCE_FAULT()) return nullptr;
    WindowObject* d = checkWindow(dialog);
    if (!d) return nullptr;
    // Template identifiers are 16-bit: IDC_STATIC (-1) is stored as 0xFFFF.
    for (HWND child : d->children)
        if (WindowObject* c = findWindow(child); c && WORD(c->id) == WORD(id)) return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
    if (WCE_FAULT()) return 0;
    WindowObject* w = checkWindow(window);
    // A window without WS_CHILD answers 0 whatever its id field holds; CreateWindowExW fills that
    // field only for children.
    return w && (w->style & WS_CHILD) ? int(w->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WCE_FAULT()) return 0;
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    if (WCE_FAULT()) return FALSE;
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

// 0 both for an empty text and a failure; only a failure sets the last error.
UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Leaves an empty string, so a caller that ignores the returned 0 does not read stale
        // buffer contents.
        if (text && maxCount > 0) text[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextW(item, text, maxCount));
}

BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* d = checkWindow(dialog);
    if (!d) return FALSE;
    // Works on a copy because BM_SETCHECK runs window procedures that may change the child list; a
    // child destroyed meanwhile is skipped by the null test.
    for (HWND child : std::vector<HWND>(d->children)) {
        WindowObject* c = findWindow(child);
        if (!c) continue;
        int id = int(c->id);
        if (id < firstId || id > lastId) continue;
        // With the range 10 to 12 and checkId 11, the controls get unchecked, checked, unchecked.
        // A checkId outside the range clears the whole group.
        SendMessageW(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    if (WCE_FAULT()) return FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    if (WCE_FAULT()) return 0;
    return UINT(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    if (WCE_FAULT()) return FALSE;
    DialogState* d = checkWindow(dialog) ? dialogOf(dialog) : nullptr;
    if (!d || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // With base units of 5 by 13, a rectangle reaching to 40, 16 in dialog units reaches to 50, 26
    // in pixels: 40 * 5 / 4 and 16 * 13 / 8.
    rect->left = MulDiv(rect->left, d->baseUnits.cx, 4);
    rect->right = MulDiv(rect->right, d->baseUnits.cx, 4);
    rect->top = MulDiv(rect->top, d->baseUnits.cy, 8);
    rect->bottom = MulDiv(rect->bottom, d->baseUnits.cy, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
    if (WCE_FAULT()) return 0;
    // The base units of the system font, for dialogs without DS_SETFONT.
    SIZE units = dialogBaseUnits(HFONT(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(units.cx, units.cy);
}

} // extern "C"
