// The window manager's own controls. Each control class turns the messages
// of its window into calls of small typed handlers; what a control does not
// handle goes to DefWindowProcW.
#pragma once
#include "windows.h"

namespace wce::user {

struct WindowObject;

class Control {
public:
    explicit Control(HWND window) : window_(window) {}
    virtual ~Control() = default;
    // The dispatch from a message to the handlers below.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void onPaint(HDC, const RECT&) {}
    // keys are the MK_ flags of the stylus message.
    virtual void onTapDown(POINT, WPARAM /*keys*/) {}
    // The stylus moved while down.
    virtual void onTapMove(POINT) {}
    virtual void onTapUp(POINT) {}
    virtual LRESULT onChar(WCHAR) { return 0; }
    // A WM_KEYDOWN; false leaves it to DefWindowProcW.
    virtual bool onKeyDown(WPARAM) { return false; }
    virtual void onFocus(bool) {}
    virtual void onTextChanged() {}
    // Class messages (BM_*, EM_*); *handled says whether the control knew it.
    virtual LRESULT onClassMessage(UINT, WPARAM, LPARAM, bool* handled) {
        *handled = false;
        return 0;
    }

    HWND window() const { return window_; }
    HFONT font() const { return font_; }
    DWORD style() const;
    int id() const;
    void notifyParent(WORD code);
    void redraw();
    bool pressed_ = false;

private:
    HWND window_;
    HFONT font_ = nullptr;
};

} // namespace wce::user
