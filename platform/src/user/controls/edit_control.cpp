// "edit": one line of text with a selection. Typing replaces the selection;
// ES_NUMBER refuses anything but digits from the keyboard, while text set by
// WM_SETTEXT is taken as it is.
#include <algorithm>

#include "../system_classes.h"
#include "control_proc.h"

namespace wce::user {
namespace {
constexpr WCHAR kBackspace = 0x08;

// The text itself lives in the WindowObject; this class keeps the selection as indices into it,
// with start_ <= end_, and equal values mean a bare caret. Typing and EM_REPLACESEL both edit
// through replaceSelection, which applies the length limit. WM_SETTEXT bypasses it and comes in
// through onTextChanged.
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
            // Without a selection, backspace selects the character before the caret and lets the
            // replacement delete it: in "abc" with the caret at 3 the range becomes 2 to 3 and
            // "ab" remains. At position 0 nothing happens.
            if (start_ == end_ && start_ > 0) --start_;
            replaceSelection(u"");
            return 1;
        }
        // Other control characters, such as tab and return, are swallowed and never enter the
        // text.
        if (ch < 0x20) return 1;
        if ((style() & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
            // Windows beeps here; there is nothing to hear on this device.
            return 1;
        }
        replaceSelection(std::u16string(1, ch));
        return 1;
    }

    void onTapDown(POINT) override { SetFocus(window()); }

    void onFocus(bool gained) override {
        focused_ = gained;
        redraw();
    }

    void onTextChanged() override {
        // The old indices may lie beyond the new text, so the caret goes to the front.
        start_ = end_ = 0;
        notifyParent(EN_CHANGE);
    }

    LRESULT onClassMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
        *handled = true;
        size_t length = text().size();
        switch (message) {
        case EM_GETSEL:
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(start_);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(end_);
            // The result has only 16 bits for each end; the pointers above receive 32.
            return MAKELRESULT(start_, end_);
        case EM_SETSEL: {
            // Cut to 32 bits and signed, so that -1 is recognised however wide the message
            // parameters are.
            long from = long(LONG(wParam)), to = long(LONG(lParam));
            if (from == -1) {
                // -1 as the start removes the selection and keeps the caret.
                start_ = end_;
                return 0;
            }
            // A negative end means the end of the text: 0 and -1 select all of it.
            if (to < 0 || size_t(to) > length) to = long(length);
            if (size_t(from) > length) from = long(length);
            // The ends may come in either order: 4 and 1 select 1 to 4.
            start_ = size_t(std::min(from, to));
            end_ = size_t(std::max(from, to));
            redraw();
            return 0;
        }
        case EM_REPLACESEL:
            replaceSelection(lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string());
            return 0;
        case EM_LIMITTEXT:
            // A limit of 0 restores the default.
            limit_ = wParam ? size_t(wParam) : kNoLimit;
            return 0;
        default:
            *handled = false;
            return 0;
        }
    }

    void onPaint(HDC dc, const RECT& client) override {
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        SetTextColor(dc, controlTextColour(style()));
        RECT area = client;
        InflateRect(&area, -2, 0);
        const std::u16string& shown = text();
        // The selection shows only while the control has the focus. It is drawn before the text,
        // which would otherwise be covered.
        if (focused_ && start_ != end_) {
            SIZE before{}, selected{};
            GetTextExtentPoint32W(dc, shown.c_str(), int(start_), &before);
            GetTextExtentPoint32W(dc, shown.c_str() + start_, int(end_ - start_), &selected);
            RECT mark{area.left + before.cx, client.top + 1, area.left + before.cx + selected.cx,
                      client.bottom - 1};
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // DT_NOPREFIX draws an ampersand as itself, which keeps the text in step with the widths
        // measured for the highlight.
        DrawTextW(dc, shown.c_str(), int(shown.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

private:
    static constexpr size_t kNoLimit = 30000;

    void replaceSelection(const std::u16string& with) {
        std::u16string& t = text();
        // The ends are brought back inside the text and into order before any length is computed
        // from them.
        start_ = std::min(start_, t.size());
        end_ = std::min(std::max(end_, start_), t.size());
        // Room is the limit less what stays after the selection is removed, tested first because
        // unsigned subtraction would wrap. With limit 5, "abcd" and selection 1 to 3, two
        // characters stay and three fit: inserting "wxyz" gives "awxyd" with the caret at 4.
        size_t room = limit_ > t.size() - (end_ - start_) ? limit_ - (t.size() - (end_ - start_)) : 0;
        std::u16string inserted = with.substr(0, room);
        // Nothing removed and nothing inserted is no change, so the parent is not notified.
        if (inserted.empty() && start_ == end_) return;
        t.replace(start_, end_ - start_, inserted);
        start_ = end_ = start_ + inserted.size();
        redraw();
        // Comes last: the parent's handler may set the text again, so the indices must already be
        // final.
        notifyParent(EN_CHANGE);
    }

    size_t start_ = 0, end_ = 0;
    size_t limit_ = kNoLimit;
    bool focused_ = false;
};
} // namespace

LRESULT CALLBACK editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl<EditControl>(window, message, wParam, lParam);
}

} // namespace wce::user
