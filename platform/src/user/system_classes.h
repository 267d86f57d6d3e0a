// The window manager's own classes: the dialog class and the controls.
#pragma once
#include <vector>

#include "windows.h"

namespace wce::user {

struct SystemClass {
    LPCWSTR name;
    ATOM atom; // the template atom (0x0080 button ...); 0 gives a fresh one
    WNDPROC proc;
    HBRUSH background; // a brush or COLOR_* + 1
};
const std::vector<SystemClass>& systemClasses();

LRESULT CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK buttonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace wce::user
