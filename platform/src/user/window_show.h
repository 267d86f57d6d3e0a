// Showing and hiding, shared by ShowWindow, SetWindowPos and creation.
#pragma once
#include "window.h"

namespace wce::user {

// Shows or hides with the messages Windows sends; returns whether the window
// was shown before. WM_SHOWWINDOW comes first when `announce` (ShowWindow);
// SetWindowPos shows and hides without it.
bool showWindow(WindowObject& w, bool show, bool announce = true);
HWND currentFocus();

} // namespace wce::user
