// "button": push buttons, radio buttons and check boxes. A tap (stylus down
// and up on the button) clicks it; an auto radio button then checks itself
// and unchecks the other radio buttons of its group.
#include "../system_classes.h"
#include "../window_class.h"
#include "control_proc.h"

namespace wce::user {
namespace {
constexpr int kBoxSize = 11;

// The classic marks, 11 by 11 pixels at the label's left, centred on its
// height. A radio button is a circle: a one-pixel ring in the frame colour
// with the window colour inside; checked, it has a round dot of 5 by 5 in
// the text colour in its middle. A check box is a square: a one-pixel frame
// with the window colour inside; checked, it has a tick 7 pixels wide and
// 3 thick, rising from lower left to upper right.
// '#' is the frame, 'o' the inside, 'x' the mark; '.' leaves the background.
using Mark = const char* const[kBoxSize];
Mark kRadio = {"....###....", "..##ooo##..", ".#ooooooo#.", ".#ooooooo#.", "#ooooooooo#", "#ooooooooo#",
               "#ooooooooo#", ".#ooooooo#.", ".#ooooooo#.", "..##ooo##..", "....###...."};
Mark kRadioDot = {"...........", "...........", "...........", "....xxx....", "...xxxxx...", "...xxxxx...",
                  "...xxxxx...", "....xxx....", "...........", "...........", "..........."};
Mark kCheckBox = {"###########", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#",
                  "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "###########"};
Mark kTick = {"...........", "...........", "........x..", ".......xx..", "..x...xxx..", "..xx.xxx...",
              "..xxxxx....", "...xxx.....", "....x......", "...........", "..........."};

void drawMark(HDC dc, int top, Mark mark) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), inside = GetSysColor(COLOR_WINDOW),
                   ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int y = 0; y < kBoxSize; ++y)
        for (int x = 0; x < kBoxSize; ++x) {
            const char c = mark[y][x];
            if (c != '.') SetPixel(dc, x, top + y, c == '#' ? frame : c == 'o' ? inside : ink);
        }
}

class ButtonControl : public Control {
public:
    using Control::Control;

protected:
    // The type is one number in the masked bits, not a set of flags, so it is compared for
    // equality.
    DWORD type() const { return style() & BS_TYPEMASK; }
    bool isRadio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    bool isCheckBox() const { return type() == BS_CHECKBOX || type() == BS_AUTOCHECKBOX; }

    void onTapDown(POINT, WPARAM) override {
        pressed_ = true;
        if (isRadio() || isCheckBox()) SetFocus(window());
        redraw();
    }

    void onTapUp(POINT at) override {
        // An up whose down did not land on this button is no tap.
        if (!pressed_) return;
        pressed_ = false;
        redraw();
        RECT client;
        GetClientRect(window(), &client);
        // Lifting the stylus outside the button cancels the tap. The click comes last because the
        // parent's handler runs inside it and may destroy this window.
        if (PtInRect(&client, at)) click();
    }

    LRESULT onClassMessage(UINT message, WPARAM wParam, LPARAM, bool* handled) override {
        *handled = true;
        switch (message) {
        case BM_GETCHECK:
            return checked_;
        case BM_SETCHECK:
            if (isRadio() || isCheckBox()) {
                checked_ = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
                redraw();
            }
            // As on Windows, a radio button is a tab stop while it is checked,
            // so Tab reaches a group at its checked button.
            if (isRadio()) {
                const LONG old = GetWindowLongW(window(), GWL_STYLE);
                SetWindowLongW(window(), GWL_STYLE, checked_ ? (old | WS_TABSTOP) : (old & ~WS_TABSTOP));
            }
            return 0;
        case BM_GETSTATE:
            return checked_ | (pressed_ ? 0x0004 : 0);
        case BM_CLICK:
            // As Windows does: a click is a tap on the button's middle.
            SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
            SendMessageW(window(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
            return 0;
        default:
            *handled = false;
            return 0;
        }
    }

    void onPaint(HDC dc, const RECT& client) override {
        WindowObject* w = findWindow(window());
        if (!w) return;
        SetTextColor(dc, controlTextColour(style()));
        if (isRadio() || isCheckBox()) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_STATIC));
            const int top = (client.bottom - kBoxSize) / 2;
            drawMark(dc, top, isRadio() ? kRadio : kCheckBox);
            if (checked_) drawMark(dc, top, isRadio() ? kRadioDot : kTick);
            RECT label{kBoxSize + 4, 0, client.right, client.bottom};
            DrawTextW(dc, w->text.c_str(), int(w->text.size()), &label, DT_SINGLELINE | DT_VCENTER);
            if (focused_) {
                // The focus is a dotted frame round the label, a pixel off its text.
                RECT text = label;
                DrawTextW(dc, w->text.c_str(), int(w->text.size()), &text, DT_SINGLELINE | DT_CALCRECT);
                const int height = text.bottom - text.top;
                text.top = (client.bottom - height) / 2;
                text.bottom = text.top + height;
                InflateRect(&text, 1, 1);
                IntersectRect(&text, &text, &client);
                DrawFocusRect(dc, &text);
            }
            return;
        }
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        FillRect(dc, &client, GetSysColorBrush(pressed_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FrameRect(dc, &client, frame);
        if (type() == BS_DEFPUSHBUTTON) {
            RECT inner = client;
            InflateRect(&inner, -1, -1);
            FrameRect(dc, &inner, frame);
        }
        if (pressed_) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        RECT label = client;
        DrawTextW(dc, w->text.c_str(), int(w->text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }

private:
    // The automatic types change their check before the parent hears of the click, so its handler
    // reads the new state. The plain types only notify and leave the check to the parent.
    void click() {
        HWND self = window();
        if (type() == BS_AUTORADIOBUTTON) {
            uncheckGroup();
            SendMessageW(self, BM_SETCHECK, BST_CHECKED, 0);
        } else if (type() == BS_AUTOCHECKBOX) {
            SendMessageW(self, BM_SETCHECK, checked_ ? BST_UNCHECKED : BST_CHECKED, 0);
        }
        // The messages sent above can run code that destroys the window, so the handle was copied
        // first and is tested here.
        if (IsWindow(self)) notifyParent(BN_CLICKED);
    }

    // A group runs from a WS_GROUP sibling up to the next one.
    void uncheckGroup() {
        WindowObject* w = findWindow(window());
        WindowObject* parent = w && w->parent ? findWindow(w->parent) : nullptr;
        if (!parent) return;
        // A copy, because the messages sent below may change the parent's list of children during
        // the loop.
        const std::vector<HWND> siblings = parent->children;
        size_t self = 0;
        while (self < siblings.size() && siblings[self] != window())
            ++self;
        size_t first = self;
        // Walks back from the button itself, so a button that carries WS_GROUP starts its own
        // group. With no such sibling the group starts at the first child.
        while (first > 0) {
            WindowObject* s = findWindow(siblings[first]);
            if (s && (s->style & WS_GROUP)) break;
            --first;
        }
        for (size_t i = first; i < siblings.size(); ++i) {
            WindowObject* s = findWindow(siblings[i]);
            if (!s) continue;
            // Ends at the next group. With siblings A (WS_GROUP), B, C, D (WS_GROUP), a click on C
            // finds A as the first, unchecks A and B, skips C and stops at D.
            if (i > first && i != self && (s->style & WS_GROUP)) break;
            // The type bits mean something else in other window classes, so the class is checked
            // before they are read.
            if (i == self || !s->windowClass || s->windowClass->atom != 0x0080) continue;
            if ((s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessageW(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }

    void onFocus(bool gained) override {
        focused_ = gained;
        redraw();
    }

    WPARAM checked_ = BST_UNCHECKED;
    bool focused_ = false;
};
} // namespace

LRESULT CALLBACK buttonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl<ButtonControl>(window, message, wParam, lParam);
}

} // namespace wce::user
