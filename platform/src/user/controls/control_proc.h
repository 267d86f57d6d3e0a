// The window procedure of a control class: makes the control when its
// window is created and hands every message to it.
#pragma once
#include <memory>

#include "../window.h"
#include "control.h"

namespace wce::user {

template <class C> LRESULT runControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = findWindow(window);
    if (!w) return 0;
    if (!w->control) w->control = std::make_unique<C>(window);
    return w->control->handle(message, wParam, lParam);
}

// Colours of controls drawn on the dialog's background.
inline COLORREF controlTextColour(DWORD style) {
    return GetSysColor((style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

} // namespace wce::user
