// The dialog manager: dialogs from templates and the modal loop that
// message boxes share.
#pragma once
#include "dialog_template.h"
#include "wce/host.h"
#include "windows.h"

namespace wce::user {

// Creates a dialog window with its controls and sends WM_SETFONT and
// WM_INITDIALOG. `show` makes it modal: shown, its owner's top-level window
// disabled from before its creation until EndDialog. Null when any window
// cannot be made.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc,
                  LPARAM initParam, bool show);
// Runs the nested loop until EndDialog, then destroys the dialog; returns
// its result.
INT_PTR runModalLoop(HWND dialog);
// The modal loop as the host sees it: `opened` (its window set here) is
// published before the loop, an event of `closedKind` with the result after.
INT_PTR runReportedModalLoop(HWND dialog, wce::host::Event opened, wce::host::Event::Kind closedKind);

} // namespace wce::user
