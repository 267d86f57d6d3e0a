#include "settings_dialog.h"

#include <aygshell.h>
#include <tchar.h>

#include "item_settings.h"
#include "resources/resource.h"

namespace {

// Room for nine characters and the terminator: longer entries are cut to
// their first nine digits, which always fit a 32-bit value.
constexpr int kLimitTextSize = 10;

void showLimit(HWND dialog, int id, int32_t value) {
    WCHAR text[16] = {};
    swprintf(text, TEXT("%d"), value);
    SetDlgItemTextW(dialog, id, text);
}

// An empty edit is 0; an edit whose text cannot be read keeps the limit it
// had, as nothing was entered that could replace it.
int32_t readLimit(HWND dialog, int id, int32_t stored) {
    WCHAR text[kLimitTextSize] = {};
    SetLastError(ERROR_SUCCESS);
    if (GetDlgItemTextW(dialog, id, text, kLimitTextSize) == 0 && GetLastError() != ERROR_SUCCESS)
        return stored;
    return int32_t(_wtol(text));
}

int32_t checkedFlag(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void initialise(HWND dialog) {
    SHINITDLGINFO shell{};
    shell.dwMask = SHIDIM_FLAGS;
    shell.hDlg = dialog;
    shell.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
    SHInitDialog(&shell);
    // A nonzero NotesView selects IDC_BRIEF. The two buttons exclude each other, so store needs to
    // query only this one to get the setting back.
    CheckRadioButton(dialog, IDC_BRIEF, IDC_EXTENDED, itemSettings.NotesView ? IDC_BRIEF : IDC_EXTENDED);
    CheckRadioButton(dialog, IDC_ALL_IN_RANGE, IDC_UPCOMING_ONLY,
                     itemSettings.Upcoming ? IDC_UPCOMING_ONLY : IDC_ALL_IN_RANGE);
    showLimit(dialog, IDC_LOW_LIMIT, itemSettings.LowLimit);
    showLimit(dialog, IDC_HIGH_LIMIT, itemSettings.HighLimit);
}

// No value is checked: the limits act at drawing time, whatever they are.
void store(HWND dialog) {
    itemSettings.NotesView = checkedFlag(dialog, IDC_BRIEF);
    itemSettings.Upcoming = checkedFlag(dialog, IDC_UPCOMING_ONLY);
    itemSettings.LowLimit = readLimit(dialog, IDC_LOW_LIMIT, itemSettings.LowLimit);
    itemSettings.HighLimit = readLimit(dialog, IDC_HIGH_LIMIT, itemSettings.HighLimit);
    saveDialogSettings();
}

} // namespace

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;
    case WM_COMMAND:
        // Other commands, such as clicks on the radio buttons, change nothing in memory.
        if (LOWORD(wParam) != IDOK) return FALSE;
        store(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}
