// Default processing of messages, for every window class.
#include <algorithm>

#include "fault/fault.h"
#include "message_trace.h"
#include "paint_state.h"
#include "window.h"
#include "window_class.h"

using namespace wce::user;

extern "C" {

// Works on the WindowObject directly: the window's text is stored and read here. A message without
// a case, or one for an invalid window, gives 0.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WCE_FAULT()) return 0;
    WindowObject* w = checkWindow(window);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending a paint without drawing validates the window, or WM_PAINT would
        // keep coming. The second test ends the paint when no DC was given but the window still
        // exists.
        if (BeginPaint(window, &ps) || IsWindow(window)) EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass ? w->windowClass->info.hbrBackground : nullptr;
        if (!brush) return 0;
        // A class may give a system colour index plus one in place of a brush handle; the one is
        // added so that index 0 differs from no brush.
        if (ULONG_PTR(brush) <= COLOR_GRADIENTINACTIVECAPTION + 1)
            brush = GetSysColorBrush(int(ULONG_PTR(brush)) - 1);
        RECT client = clientRectOf(*w);
        // 0 tells the sender that the background was not erased.
        if (IsRectEmpty(&client)) return 0;
        FillRect(HDC(wParam), &client, brush);
        return 1;
    }
    case kWmNcPaint:
        paintFrame(*w);
        return 0;
    case WM_SETTEXT:
        w->text = lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
        // WS_CAPTION consists of two bits, one of which is WS_BORDER, so the whole mask is
        // compared. The title is part of the frame, which therefore needs painting again.
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            w->framePending = true;
            wakeMessageLoop();
        }
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        // wParam counts the terminator too: a buffer of 4 receives "Hel" from "Hello" and the
        // result is 3.
        size_t count = std::min(w->text.size(), size_t(wParam) - 1);
        std::copy_n(w->text.data(), count, buffer);
        buffer[count] = 0;
        return LRESULT(count);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WindowPos*>(lParam);
        if (!pos) return 0;
        RECT in = nonClientInsets(w->style);
        // Taken before any message goes out, because the WM_MOVE handler may destroy the window
        // and w with it. The handle is looked up again before WM_SIZE for the same reason.
        RECT client = clientRectOf(*w);
        if (!(pos->flags & kSwpNoClientMove))
            deliver(window, WM_MOVE, 0, MAKELPARAM(w->rect.left + in.left, w->rect.top + in.top),
                    Delivery::Sent);
        if (!(pos->flags & kSwpNoClientSize) && findWindow(window))
            deliver(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom), Delivery::Sent);
        return 0;
    }
    case kWmNcLButtonUp: {
        POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
        // The tap arrives in screen coordinates and the OK button's rectangle is relative to the
        // window: with the window at (10, 20), a tap at (200, 30) is tested as (190, 10).
        POINT origin = windowOriginOnScreen(*w);
        at.x -= origin.x;
        at.y -= origin.y;
        RECT ok = captionOkButton(*w);
        if (PtInRect(&ok, at)) SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        return LRESULT(GetSysColorBrush(COLOR_STATIC));
    default:
        return 0;
    }
}

} // extern "C"
