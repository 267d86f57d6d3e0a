// Visibility, enabling and geometry of windows.
#include "fault/fault.h"
#include "message_trace.h"
#include "paint_state.h"
#include "window.h"
#include "window_show.h"

namespace wce::user {
namespace {

// What a window leaves uncovered when it goes away from `screenRect`.
void uncover(WindowObject& w, const RECT& screenRect) {
    // The area behind a top-level window is exposed in screen coordinates, while a child's area
    // goes to its parent in the parent's client coordinates. With the parent's client origin at
    // (10, 30), the screen rectangle (15, 40, 25, 50) becomes (5, 10, 15, 20).
    if (!w.parent) {
        exposeScreenRect(screenRect, w.handle);
        return;
    }
    WindowObject* p = findWindow(w.parent);
    if (!p) return;
    POINT o = clientOriginOnScreen(*p);
    RECT local = screenRect;
    OffsetRect(&local, -o.x, -o.y);
    invalidate(*p, &local, true);
}

// GetClientRect and GetWindowRect: one of the window's rectangles into the
// caller's.
BOOL copyRect(HWND window, LPRECT rect, RECT (*rectOf)(const WindowObject&)) {
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = rectOf(*w);
    return TRUE;
}

// ClientToScreen, or with toScreen false ScreenToClient.
BOOL moveByClientOrigin(HWND window, LPPOINT point, bool toScreen) {
    WindowObject* w = checkWindow(window);
    if (!w || !point) return FALSE;
    POINT o = clientOriginOnScreen(*w);
    if (toScreen) {
        point->x += o.x;
        point->y += o.y;
    } else {
        point->x -= o.x;
        point->y -= o.y;
    }
    return TRUE;
}
} // namespace

bool showWindow(WindowObject& w, bool show, bool announce) {
    bool was = (w.style & WS_VISIBLE) != 0;
    if (was == show) return was;
    HWND hwnd = w.handle;
    if (announce) deliver(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0, Delivery::Sent);
    WindowObject* now = findWindow(hwnd);
    if (!now) return was;
    WindowPos pos{hwnd,
                  nullptr,
                  int(now->rect.left),
                  int(now->rect.top),
                  int(now->rect.right - now->rect.left),
                  int(now->rect.bottom - now->rect.top),
                  UINT(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpNoClientSize |
                       kSwpNoClientMove | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW))};
    deliver(hwnd, kWmWindowPosChanging, 0, LPARAM(&pos), Delivery::Sent);
    if (!(now = findWindow(hwnd))) return was;
    RECT before = windowRectOnScreen(*now);
    bool seenBefore = reallyVisible(*now);
    if (show) {
        now->style |= WS_VISIBLE;
        now->framePending = true;
        invalidate(*now, nullptr, true);
        // Showing erases at once; the paint itself comes through the queue.
        if (reallyVisible(*now)) eraseNow(*now);
    } else {
        now->style &= ~WS_VISIBLE;
        now->hasUpdate = false;
        if (seenBefore) uncover(*now, before);
        if (currentFocus() == hwnd) SetFocus(nullptr);
    }
    if ((now = findWindow(hwnd))) deliver(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos), Delivery::Sent);
    return was;
}

} // namespace wce::user

using namespace wce::user;

extern "C" {

BOOL WINAPI ShowWindow(HWND window, int command) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    // Every command except hide and minimize counts as showing. The result is the earlier
    // visibility, not success.
    return showWindow(*w, command != SW_HIDE && command != SW_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND window) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = findWindow(window);
    return w && reallyVisible(*w);
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // !enable is the disabled state being asked for, so equality means nothing changes and no
    // message is sent. The negation also makes any nonzero enable count as true.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled window must not keep the focus. Disabling a top-level window also takes it from a
    // window inside it.
    if (!enable && currentFocus() && (currentFocus() == window || topLevelOf(currentFocus()) == window))
        SetFocus(nullptr);
    deliver(window, WM_ENABLE, enable ? TRUE : FALSE, 0, Delivery::Sent);
    if ((w = findWindow(window))) invalidate(*w, nullptr, true);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = findWindow(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    if (flags & SWP_HIDEWINDOW) showWindow(*w, false, false);
    if (!(w = findWindow(window))) return FALSE;
    RECT old = w->rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&next, x - old.left, y - old.top);
    if (!(flags & SWP_NOSIZE)) {
        next.right = next.left + (cx > 0 ? cx : 0);
        next.bottom = next.top + (cy > 0 ? cy : 0);
    }
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = (next.right - next.left) != (old.right - old.left) ||
                 (next.bottom - next.top) != (old.bottom - old.top);
    WindowPos pos{window,
                  insertAfter,
                  int(next.left),
                  int(next.top),
                  int(next.right - next.left),
                  int(next.bottom - next.top),
                  flags | (moved ? 0 : kSwpNoClientMove) | (sized ? 0 : kSwpNoClientSize)};
    if (moved || sized) {
        deliver(window, kWmWindowPosChanging, 0, LPARAM(&pos), Delivery::Sent);
        if (!(w = findWindow(window))) return FALSE;
        bool shown = reallyVisible(*w);
        RECT oldOnScreen = windowRectOnScreen(*w);
        w->rect = next;
        RECT frame = next;
        deliver(window, WM_NCCALCSIZE, 0, LPARAM(&frame), Delivery::Sent);
        if (!(w = findWindow(window))) return FALSE;
        if (shown && !(flags & SWP_NOREDRAW)) {
            RECT newOnScreen = windowRectOnScreen(*w);
            RECT left;
            // The old place is uncovered unless the window still covers it all.
            if (!(UnionRect(&left, &oldOnScreen, &newOnScreen) && EqualRect(&newOnScreen, &left))) {
                WindowObject& self = *w;
                bool wasVisible = (self.style & WS_VISIBLE) != 0;
                self.style &= ~WS_VISIBLE;
                RECT gone = oldOnScreen;
                if (!self.parent)
                    exposeScreenRect(gone, window);
                else if (WindowObject* p = findWindow(self.parent)) {
                    POINT o = clientOriginOnScreen(*p);
                    OffsetRect(&gone, -o.x, -o.y);
                    invalidate(*p, &gone, true, false);
                }
                if (wasVisible) self.style |= WS_VISIBLE;
            }
            w->framePending = true;
            invalidate(*w, nullptr, true);
        }
        deliver(window, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos), Delivery::Sent);
    }
    constexpr UINT kSwpFrameChanged = 0x0020;
    if ((flags & kSwpFrameChanged) && (w = findWindow(window))) {
        w->framePending = true;
        invalidate(*w, nullptr, true);
    }
    if ((flags & SWP_SHOWWINDOW) && (w = findWindow(window))) showWindow(*w, true, false);
    return findWindow(window) != nullptr;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    if (WCE_FAULT()) return FALSE;
    // Without repaint, the move invalidates neither the window nor the area it leaves, but the
    // position messages are still sent.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    if (WCE_FAULT()) return FALSE;
    return copyRect(window, rect, clientRectOf);
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    if (WCE_FAULT()) return FALSE;
    return copyRect(window, rect, windowRectOnScreen);
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    if (WCE_FAULT()) return FALSE;
    return moveByClientOrigin(window, point, true);
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    if (WCE_FAULT()) return FALSE;
    return moveByClientOrigin(window, point, false);
}

} // extern "C"
