#include "control.h"

#include "../window.h"

namespace wce::user {

DWORD Control::style() const {
    WindowObject* w = findWindow(window_);
    return w ? w->style : 0;
}

int Control::id() const {
    WindowObject* w = findWindow(window_);
    return w ? int(w->id) : 0;
}

// The parent gets the id in the low word and the code in the high word. The message is sent, not
// posted, so the parent's handler has finished when this returns.
void Control::notifyParent(WORD code) {
    WindowObject* w = findWindow(window_);
    if (w && w->parent) SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code), LPARAM(window_));
}

void Control::redraw() { InvalidateRect(window_, nullptr, TRUE); }

LRESULT Control::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND self = window_;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(self, &ps);
        if (dc) {
            HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
            SetBkMode(dc, TRANSPARENT);
            RECT client;
            GetClientRect(self, &client);
            onPaint(dc, client);
            if (old) SelectObject(dc, old);
        }
        EndPaint(self, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        onTapDown(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}, wParam);
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) onTapMove(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    case WM_LBUTTONUP:
        onTapUp(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    case WM_CHAR:
        return onChar(WCHAR(wParam));
    case WM_KEYDOWN:
        if (onKeyDown(wParam)) return 0;
        return DefWindowProcW(self, message, wParam, lParam);
    case WM_SETFOCUS:
        onFocus(true);
        return 0;
    case WM_KILLFOCUS:
        onFocus(false);
        return 0;
    case WM_SETFONT:
        font_ = HFONT(wParam);
        if (lParam) redraw();
        return 0;
    case WM_GETFONT:
        return LRESULT(font_);
    case WM_SETTEXT: {
        LRESULT done = DefWindowProcW(self, message, wParam, lParam);
        onTextChanged();
        redraw();
        return done;
    }
    case WM_ENABLE:
        redraw();
        return 0;
    default: {
        bool handled = false;
        LRESULT result = onClassMessage(message, wParam, lParam, &handled);
        return handled ? result : DefWindowProcW(self, message, wParam, lParam);
    }
    }
}

} // namespace wce::user
