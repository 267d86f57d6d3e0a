// What a window of the dialog class carries besides the window itself.
#pragma once
#include "windows.h"

namespace wce::user {

struct DialogState {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0; // DWL_MSGRESULT
    LONG_PTR user = 0;      // DWL_USER
    bool ended = false;
    INT_PTR result = 0;
    HFONT font = nullptr; // the template's DS_SETFONT font
    bool ownsFont = false;
    SIZE baseUnits{4, 8};         // pixels of 4 horizontal and 8 vertical dialog units
    HWND disabledOwner = nullptr; // a modal dialog's owner, disabled until EndDialog
};

DialogState* dialogOf(HWND window);

} // namespace wce::user
