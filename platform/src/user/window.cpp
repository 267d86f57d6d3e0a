/*
 * Turns window handles into objects and works out where windows lie on the screen. A window's rect
 * is relative to its parent's client area, so windowOriginOnScreen and clientOriginOnScreen call
 * each other, one level up at a time, until a window without a live parent is reached. The visible
 * area is that result cut by the ancestors and the screen, and coveringWindows lists what lies
 * over it. No geometry is cached: it follows the current style, rect and parent.
 */
#include "window.h"

#include <algorithm>

#include "controls/control.h"
#include "dialog_state.h"
#include "gdi/surface.h"
#include "wce/host.h"
#include "window_class.h"

namespace wce::user {

// Defined here and not in the header because the unique_ptr members need the full DialogState and
// Control types, which window.h only declares.
WindowObject::WindowObject() = default;
WindowObject::~WindowObject() = default;

std::string WindowObject::describe() const {
    std::string name = windowClass ? narrow(windowClass->name.c_str()) : std::string("?");
    return "window of class \"" + name + "\"";
}

WindowObject* findWindow(HWND window) { return HandleTable::instance().get<WindowObject>(window); }

WindowObject* checkWindow(HWND window) {
    WindowObject* w = findWindow(window);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

std::vector<HWND>& topLevelWindows() {
    // Never deleted, so the list can still be used while static objects are destroyed at exit.
    static auto* list = new std::vector<HWND>;
    return *list;
}

RECT nonClientInsets(DWORD style) {
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a bare border
    // falls through to the next line.
    if ((style & WS_CAPTION) == WS_CAPTION) return RECT{0, GetSystemMetrics(SM_CYCAPTION), 0, 0};
    if (style & WS_BORDER) return RECT{1, 1, 1, 1};
    return RECT{0, 0, 0, 0};
}

RECT clientRectOf(const WindowObject& w) {
    RECT in = nonClientInsets(w.style);
    // A captioned 240 by 320 window has a client area of 240 by 294. A window smaller than its
    // frame gets 0, not a negative size.
    LONG width = std::max<LONG>(0, (w.rect.right - w.rect.left) - in.left - in.right);
    LONG height = std::max<LONG>(0, (w.rect.bottom - w.rect.top) - in.top - in.bottom);
    return RECT{0, 0, width, height};
}

POINT windowOriginOnScreen(const WindowObject& w) {
    POINT origin{w.rect.left, w.rect.top};
    if (w.parent) {
        if (WindowObject* p = findWindow(w.parent)) {
            POINT base = clientOriginOnScreen(*p);
            origin.x += base.x;
            origin.y += base.y;
        }
    }
    return origin;
}

POINT clientOriginOnScreen(const WindowObject& w) {
    POINT origin = windowOriginOnScreen(w);
    RECT in = nonClientInsets(w.style);
    return POINT{origin.x + in.left, origin.y + in.top};
}

RECT windowRectOnScreen(const WindowObject& w) {
    POINT o = windowOriginOnScreen(w);
    return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

RECT clientRectOnScreen(const WindowObject& w) {
    POINT o = clientOriginOnScreen(w);
    RECT c = clientRectOf(w);
    return RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

bool reallyVisible(const WindowObject& w) {
    const WindowObject* at = &w;
    while (at) {
        if (!(at->style & WS_VISIBLE)) return false;
        at = at->parent ? findWindow(at->parent) : nullptr;
    }
    return true;
}

HWND topLevelOf(HWND window) {
    WindowObject* w = findWindow(window);
    while (w && w->parent) {
        WindowObject* p = findWindow(w->parent);
        // A parent handle that no longer resolves ends the climb at the last live window.
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

RECT visibleClientOnScreen(const WindowObject& w) {
    RECT empty{0, 0, 0, 0};
    if (!reallyVisible(w)) return empty;
    RECT visible = clientRectOnScreen(w);
    for (WindowObject* p = w.parent ? findWindow(w.parent) : nullptr; p;
         p = p->parent ? findWindow(p->parent) : nullptr) {
        RECT pc = clientRectOnScreen(*p);
        if (!IntersectRect(&visible, &visible, &pc)) return empty;
    }
    const gdi::Surface& screen = gdi::screen();
    RECT whole{0, 0, screen.width, screen.height};
    if (!IntersectRect(&visible, &visible, &whole)) return empty;
    return visible;
}

std::vector<RECT> coveringWindows(const WindowObject& w) {
    std::vector<RECT> above;
    HWND top = topLevelOf(w.handle);
    for (HWND other : topLevelWindows()) {
        // The list runs from the top down, so whatever comes before the window's own top-level
        // ancestor is above it.
        if (other == top) break;
        WindowObject* o = findWindow(other);
        if (o && (o->style & WS_VISIBLE)) above.push_back(windowRectOnScreen(*o));
    }
    // A WS_CLIPCHILDREN window never draws over its children, whichever of
    // them painted first.
    if (w.style & WS_CLIPCHILDREN)
        for (HWND child : w.children) {
            WindowObject* c = findWindow(child);
            if (c && (c->style & WS_VISIBLE)) above.push_back(windowRectOnScreen(*c));
        }
    return above;
}

} // namespace wce::user

namespace wce::user {
RECT captionOkButton(const WindowObject& w) {
    if ((w.style & WS_CAPTION) != WS_CAPTION || !(w.exStyle & WS_EX_CAPTIONOKBTN)) return RECT{0, 0, 0, 0};
    LONG width = w.rect.right - w.rect.left;
    int cy = GetSystemMetrics(SM_CYCAPTION);
    // For a window 240 wide and a caption of 26 this is {208, 3, 236, 23}.
    return RECT{width - 32, 3, width - 4, cy - 3};
}
} // namespace wce::user
