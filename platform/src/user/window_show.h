// Showing and hiding, shared by ShowWindow, SetWindowPos and creation.
#pragma once
#include "window.h"

namespace wce::user {

// Shows or hides with the messages Windows sends; returns whether the window was shown before.
bool showWindow(WindowObject& w, bool show);
HWND currentFocus();

} // namespace wce::user
