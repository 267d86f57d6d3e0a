// "edit": one line of text with a selection and a caret. The selection runs
// from its anchor to the caret, which is its moving end: a tap puts both at
// the nearest character boundary, a drag moves the caret, and the arrow keys
// move it with Shift holding the anchor. Typing replaces the selection;
// ES_NUMBER refuses anything but digits from the keyboard, while text set by
// WM_SETTEXT or EM_REPLACESEL is taken as it is.
#include <algorithm>
#include <vector>

#include "../system_classes.h"
#include "control_proc.h"

namespace wce::user {
namespace {
constexpr WCHAR kBackspace = 0x08;
// Pixels between the client area's left edge and the first character.
constexpr int kTextLeft = 2;

bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

class EditControl : public Control {
public:
    using Control::Control;

protected:
    // Needs a living window, since the lookup is dereferenced unchecked; onChar tests for it
    // first.
    std::u16string& text() { return findWindow(window())->text; }

    LRESULT onChar(WCHAR ch) override {
        if (!findWindow(window())) return 0;
        if (ch == kBackspace) {
            if (anchor_ == caret_) {
                if (caret_ == 0) return 1;
                anchor_ = caret_ - 1;
            }
            replaceSelection(u"");
            return 1;
        }
        if (ch < 0x20) return 1;
        if ((style() & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
            // Windows beeps here; there is nothing to hear on this device.
            return 1;
        }
        replaceSelection(std::u16string(1, ch));
        return 1;
    }

    bool onKeyDown(WPARAM key) override {
        if (!findWindow(window())) return false;
        const size_t length = text().size();
        const bool shift = shiftHeld();
        auto moveCaret = [&](size_t to) { select(shift ? anchor_ : to, to); };
        switch (key) {
        case VK_LEFT:
            moveCaret(caret_ > 0 ? caret_ - 1 : 0);
            return true;
        case VK_RIGHT:
            moveCaret(std::min(caret_ + 1, length));
            return true;
        case VK_HOME:
            moveCaret(0);
            return true;
        case VK_END:
            moveCaret(length);
            return true;
        case VK_DELETE:
            // Without a selection Delete takes the character after the caret,
            // Shift+Delete the one before it.
            if (anchor_ == caret_) {
                if (shift && caret_ > 0)
                    anchor_ = caret_ - 1;
                else if (!shift && caret_ < length)
                    anchor_ = caret_ + 1;
            }
            replaceSelection(u"");
            return true;
        default:
            return false;
        }
    }

    void onTapDown(POINT at, WPARAM keys) override {
        tracking_ = true;
        size_t to = characterAt(at.x);
        select((keys & MK_SHIFT) ? anchor_ : to, to);
        if (!focused_) SetFocus(window());
    }

    void onTapMove(POINT at) override {
        if (tracking_) select(anchor_, characterAt(at.x));
    }

    void onTapUp(POINT at) override {
        if (!tracking_) return;
        onTapMove(at);
        tracking_ = false;
    }

    void onFocus(bool gained) override {
        focused_ = gained;
        redraw();
    }

    void onTextChanged() override {
        anchor_ = caret_ = 0;
        scroll_ = 0;
        notifyParent(EN_CHANGE);
    }

    LRESULT onClassMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
        *handled = true;
        size_t length = text().size();
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case EM_GETSEL: {
            const size_t start = std::min(anchor_, caret_), end = std::max(anchor_, caret_);
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(end);
            return MAKELRESULT(start, end);
        }
        case EM_SETSEL: {
            long from = long(LONG(wParam)), to = long(LONG(lParam));
            // -1 as the start removes the selection and keeps the caret.
            if (from == -1) {
                select(caret_, caret_);
                return 0;
            }
            auto clamp = [&](long at) { return at < 0 || size_t(at) > length ? length : size_t(at); };
            select(clamp(from), clamp(to));
            return 0;
        }
        case EM_REPLACESEL:
            replaceSelection(lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string());
            return 0;
        case EM_LIMITTEXT:
            limit_ = wParam ? size_t(wParam) : kNoLimit;
            return 0;
        default:
            *handled = false;
            return 0;
        }
    }

    void onPaint(HDC dc, const RECT& client) override {
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        const std::u16string& shown = text();
        const std::vector<int> x = boundaries(dc);
        RECT area = client;
        area.left += kTextLeft - scroll_;
        const size_t start = std::min(anchor_, caret_), end = std::max(anchor_, caret_);
        // The selection shows only while the edit has the focus.
        const bool marked = focused_ && start != end;
        auto drawPart = [&](size_t from, size_t to, COLORREF colour) {
            if (from >= to) return;
            RECT part = area;
            part.left = area.left + x[from];
            SetTextColor(dc, colour);
            DrawTextW(dc, shown.c_str() + from, int(to - from), &part,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        };
        const COLORREF normal = controlTextColour(style());
        if (!marked) {
            drawPart(0, shown.size(), normal);
        } else {
            RECT mark{area.left + x[start], client.top + 1, area.left + x[end], client.bottom - 1};
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            drawPart(0, start, normal);
            drawPart(start, end, GetSysColor(COLOR_HIGHLIGHTTEXT));
            drawPart(end, shown.size(), normal);
        }
        if (focused_) {
            // The caret: one pixel wide, as tall as a line, inverting what
            // is under it. It is drawn steadily; nothing here blinks.
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            const int height = std::min<int>(tm.tmHeight, client.bottom - client.top);
            const int top = client.top + (client.bottom - client.top - height) / 2;
            PatBlt(dc, area.left + x[caret_], top, 1, height, DSTINVERT);
        }
    }

private:
    static constexpr size_t kNoLimit = 30000;

    // The x of every character boundary from the first character's left,
    // by the font's advances: x[i] is where character i begins.
    std::vector<int> boundaries(HDC dc) {
        const std::u16string& t = text();
        std::vector<int> x(t.size() + 1, 0);
        for (size_t i = 1; i <= t.size(); ++i) {
            SIZE extent{};
            GetTextExtentPoint32W(dc, t.c_str(), int(i), &extent);
            x[i] = int(extent.cx);
        }
        return x;
    }

    template <class F> auto withDc(F use) {
        HDC dc = GetDC(window());
        HGDIOBJ old = font() ? SelectObject(dc, font()) : nullptr;
        auto result = use(dc);
        if (old) SelectObject(dc, old);
        ReleaseDC(window(), dc);
        return result;
    }

    // The boundary nearest to client x: a tap on a character's right half
    // lands after it.
    size_t characterAt(int clientX) {
        const std::vector<int> x = withDc([&](HDC dc) { return boundaries(dc); });
        const int along = clientX - kTextLeft + scroll_;
        size_t best = 0;
        for (size_t i = 1; i < x.size(); ++i)
            if (2 * along >= x[i - 1] + x[i]) best = i;
        return best;
    }

    void select(size_t anchor, size_t caret) {
        const size_t length = text().size();
        anchor_ = std::min(anchor, length);
        caret_ = std::min(caret, length);
        scrollToCaret();
        redraw();
    }

    // Keeps the caret inside the box when the text is wider than it.
    void scrollToCaret() {
        RECT client{};
        GetClientRect(window(), &client);
        const int width = std::max(1, int(client.right) - 2 * kTextLeft);
        const std::vector<int> x = withDc([&](HDC dc) { return boundaries(dc); });
        const int at = x[caret_];
        if (at - scroll_ > width) scroll_ = at - width;
        if (at < scroll_) scroll_ = at;
        scroll_ = std::max(0, std::min(scroll_, std::max(0, x.back() - width)));
    }

    void replaceSelection(const std::u16string& with) {
        std::u16string& t = text();
        size_t start = std::min({anchor_, caret_, t.size()});
        size_t end = std::min(std::max(anchor_, caret_), t.size());
        size_t kept = t.size() - (end - start);
        size_t room = limit_ > kept ? limit_ - kept : 0;
        std::u16string inserted = with.substr(0, room);
        if (inserted.empty() && start == end) return;
        t.replace(start, end - start, inserted);
        select(start + inserted.size(), start + inserted.size());
        notifyParent(EN_CHANGE);
    }

    size_t anchor_ = 0, caret_ = 0;
    size_t limit_ = kNoLimit;
    int scroll_ = 0; // pixels of text scrolled out on the left
    bool focused_ = false;
    bool tracking_ = false; // the stylus is down in the box
};
} // namespace

LRESULT CALLBACK editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl<EditControl>(window, message, wParam, lParam);
}

} // namespace wce::user
