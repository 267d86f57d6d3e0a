// "static": a line of text, left, centred or right aligned.
#include "../system_classes.h"
#include "control_proc.h"

namespace wce::user {
namespace {
class StaticControl : public Control {
public:
    using Control::Control;

protected:
    void onPaint(HDC dc, const RECT& client) override {
        WindowObject* w = findWindow(window());
        if (!w) return;
        FillRect(dc, &client, GetSysColorBrush(COLOR_STATIC));
        // The colour is the same for a disabled control; WS_DISABLED is not consulted.
        SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
        UINT format = DT_WORDBREAK;
        // The alignment is one value in the low four bits, not separate flags.
        DWORD align = style() & 0x0F;
        // Left aligned with word wrapping is what remains when no case matches. SS_LEFTNOWORDWRAP
        // assigns the format instead of adding to it, because it has to drop DT_WORDBREAK.
        if (align == SS_CENTER)
            format |= DT_CENTER;
        else if (align == SS_RIGHT)
            format |= DT_RIGHT;
        else if (align == SS_LEFTNOWORDWRAP)
            format = DT_SINGLELINE;
        // Has to follow the choice above, whose assignment would discard the flag. Without it
        // DrawTextW takes an ampersand as the mark for an underlined letter.
        if (style() & SS_NOPREFIX) format |= DT_NOPREFIX;
        RECT area = client;
        DrawTextW(dc, w->text.c_str(), int(w->text.size()), &area, format);
    }
};
} // namespace

LRESULT CALLBACK staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return runControl<StaticControl>(window, message, wParam, lParam);
}

} // namespace wce::user
