// Update regions, WM_PAINT and window device contexts.
#include <algorithm>

#include "fault/fault.h"
#include "gdi/dc.h"
#include "message_trace.h"
#include "paint_state.h"
#include "window.h"

namespace wce::user {

namespace {
RECT screenRect() {
    const gdi::Surface& s = gdi::screen();
    return RECT{0, 0, s.width, s.height};
}

// A DC on the window's client area limited to `limit` (client coordinates).
HDC clientDc(WindowObject& w, const RECT* limit) {
    RECT clip = visibleClientOnScreen(w);
    if (limit) {
        POINT o = clientOriginOnScreen(w);
        RECT onScreen = *limit;
        OffsetRect(&onScreen, o.x, o.y);
        // A limit outside the visible area gives an empty clip, so the caller still asks for a DC
        // but its drawing has no effect.
        if (!IntersectRect(&clip, &clip, &onScreen)) SetRectEmpty(&clip);
    }
    return gdi::createWindowDc(w.handle, clientOriginOnScreen(w), clip, coveringWindows(w));
}

bool needsPaint(const WindowObject& w) { return w.hasUpdate && reallyVisible(w); }

// Depth first, a parent before its children, and a hidden window hides its whole subtree. A
// pending frame is drawn on the way when the window has no update region; otherwise BeginPaint
// sees to the frame.
HWND searchPaint(HWND at) {
    WindowObject* w = findWindow(at);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->framePending && !w->hasUpdate) paintFrame(*w);
    if (needsPaint(*w)) return at;
    for (HWND child : w->children)
        if (HWND found = searchPaint(child)) return found;
    return nullptr;
}

// Sends WM_PAINT straight to the procedure, past the queue, for the window and then its
// descendants.
void updateTree(HWND hwnd) {
    WindowObject* w = findWindow(hwnd);
    if (!w || !reallyVisible(*w)) return;
    if (w->framePending && !w->hasUpdate) paintFrame(*w);
    if (w->hasUpdate) deliver(hwnd, WM_PAINT, 0, 0, Delivery::Sent);
    // The WM_PAINT handler may have destroyed the window, so the pointer is fetched again; the
    // children are copied because their handlers may change the list.
    if (!(w = findWindow(hwnd))) return;
    for (HWND child : std::vector<HWND>(w->children))
        updateTree(child);
}
} // namespace

// Adds a rectangle in client coordinates, or the whole client area when null, to the update region
// and passes it down to visible children. It does nothing for a window that is not really visible.
void invalidate(WindowObject& w, const RECT* rect, bool erase, bool withChildren, bool uncovered) {
    if (!reallyVisible(w)) return;
    RECT client = clientRectOf(w);
    RECT area = client;
    if (rect && !IntersectRect(&area, rect, &client)) return;
    if (IsRectEmpty(&area)) return;
    // The region is one bounding box: adding (20,20,30,30) to (0,0,10,10) gives (0,0,30,30),
    // including corners nobody invalidated.
    if (w.hasUpdate)
        UnionRect(&w.update, &w.update, &area);
    else
        w.update = area;
    w.hasUpdate = true;
    // Only ever set here, so a later call without erase does not cancel an erase already asked
    // for.
    if (erase) w.erasePending = true;
    wakeMessageLoop();
    // A parent with WS_CLIPCHILDREN does not paint over its children, so they need repainting only
    // when the screen beneath them was really uncovered.
    if (!withChildren || (w.style & WS_CLIPCHILDREN && !uncovered)) return;
    for (HWND child : w.children) {
        WindowObject* c = findWindow(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT in = nonClientInsets(c->style);
        RECT local = area;
        // Moves the area into the child's client coordinates. For a child at left 10 with an inset
        // of 1, a left edge of 15 becomes 4. The recursive call clips the result to the child.
        OffsetRect(&local, -(c->rect.left + in.left), -(c->rect.top + in.top));
        invalidate(*c, &local, erase, true, uncovered);
    }
}

// Marks for repainting the visible top-level windows that a screen rectangle touches, beginning
// just below `above`, or at the topmost window when it is null. If `above` is no longer in the
// list, nothing is marked.
void exposeScreenRect(const RECT& uncovered, HWND above) {
    std::vector<HWND> tops = topLevelWindows();
    auto start = tops.begin();
    if (above) {
        start = std::find(tops.begin(), tops.end(), above);
        if (start != tops.end()) ++start;
    }
    for (auto it = start; it != tops.end(); ++it) {
        WindowObject* t = findWindow(*it);
        if (!t || !(t->style & WS_VISIBLE)) continue;
        RECT frame = windowRectOnScreen(*t);
        RECT hit;
        if (!IntersectRect(&hit, &frame, &uncovered)) continue;
        RECT client = clientRectOnScreen(*t);
        // Equal rectangles mean that the window has no frame or caption to redraw.
        if (!EqualRect(&frame, &client)) t->framePending = true;
        POINT o = clientOriginOnScreen(*t);
        OffsetRect(&hit, -o.x, -o.y);
        // What was covered is gone from the children too, clipped or not.
        invalidate(*t, &hit, true, true, true);
    }
}

HWND windowNeedingPaint(HWND filter) {
    // With a filter, only that window and its descendants are searched.
    if (filter) return searchPaint(filter);
    std::vector<HWND> tops = topLevelWindows();
    // Bottom first, so what lies above is painted last.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (HWND found = searchPaint(*it)) return found;
    return nullptr;
}

// Erases ahead of WM_PAINT, for GetUpdateRect. The update region stays, so WM_PAINT still follows,
// and a refusal is kept in eraseRefused for BeginPaint to report.
void eraseNow(WindowObject& w) {
    HWND hwnd = w.handle;
    if (!w.hasUpdate) {
        if (w.framePending) paintFrame(w);
        return;
    }
    deliver(hwnd, kWmNcPaint, 1, 0, Delivery::Sent);
    WindowObject* now = findWindow(hwnd);
    if (!now || !now->erasePending) return;
    // Cleared before the message goes out, so a handler that calls GetUpdateRect or BeginPaint
    // does not start a second erase.
    now->erasePending = false;
    RECT area = now->update;
    HDC dc = clientDc(*now, &area);
    LRESULT erased = deliver(hwnd, WM_ERASEBKGND, WPARAM(dc), 0, Delivery::Sent);
    if (dc) gdi::releaseWindowDc(dc);
    // WM_ERASEBKGND returns nonzero when the background was erased. The window is looked up again
    // because the handler may have destroyed it.
    if ((now = findWindow(hwnd))) now->eraseRefused = erased == 0;
}

void paintFrame(WindowObject& w) {
    // Cleared ahead of the early returns, so a window without a frame is not tried again at every
    // search.
    w.framePending = false;
    RECT in = nonClientInsets(w.style);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
    if (!reallyVisible(w)) return;
    RECT clip = windowRectOnScreen(w);
    RECT whole = screenRect();
    if (!IntersectRect(&clip, &clip, &whole)) return;
    // A child's frame must not draw outside the visible client area of its parent.
    if (w.parent)
        if (WindowObject* p = findWindow(w.parent)) {
            RECT pc = visibleClientOnScreen(*p);
            if (!IntersectRect(&clip, &clip, &pc)) return;
        }
    HDC dc = gdi::createWindowDc(w.handle, windowOriginOnScreen(w), clip, coveringWindows(w));
    if (!dc) return;
    LONG width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so a plain nonzero test would take a
    // bordered window for one with a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        RECT bar{0, 0, width, in.top};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
        LOGFONTW lf{};
        // A negative height asks for the character height without internal leading. At 96 dpi, 8
        // points give -11.
        lf.lfHeight = -MulDiv(8, gdi::screenDpi(), 72);
        lf.lfWeight = 700;
        std::copy_n(u"Tahoma", 7, lf.lfFaceName);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT title{4, 0, width - 36, in.top};
        DrawTextW(dc, w.text.c_str(), int(w.text.size()), &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        RECT ok = captionOkButton(w);
        if (!IsRectEmpty(&ok)) {
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_CAPTIONTEXT));
            FrameRect(dc, &ok, frame);
            DeleteObject(frame);
            DrawTextW(dc, u"ok", 2, &ok, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a DC.
        if (old) SelectObject(dc, old);
        if (font) DeleteObject(font);
    } else {
        RECT all{0, 0, width, height};
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    gdi::releaseWindowDc(dc);
}

} // namespace wce::user

using namespace wce::user;
namespace gdi = wce::gdi;

extern "C" {

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (WCE_FAULT()) return FALSE;
    if (!window) {
        for (HWND top : std::vector<HWND>(topLevelWindows()))
            if (WindowObject* w = findWindow(top)) invalidate(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    invalidate(*w, rect, erase != FALSE);
    return TRUE;
}

// A partial rectangle changes nothing. With an update box of (0,0,30,30), validating (0,0,10,10)
// leaves the whole box, while (0,0,40,40) clears it.
BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    RECT covered;
    // The update region is kept as its bounding box: only a rectangle that
    // covers all of it can take it away.
    if (!rect || (UnionRect(&covered, rect, &w->update) && EqualRect(&covered, rect))) {
        w->hasUpdate = false;
        w->erasePending = false;
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND window) {
    if (WCE_FAULT()) return FALSE;
    if (!checkWindow(window)) return FALSE;
    updateTree(window);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    if (WCE_FAULT()) return FALSE;
    WindowObject* w = checkWindow(window);
    if (!w) return FALSE;
    bool any = w->hasUpdate && reallyVisible(*w);
    if (rect) {
        if (any)
            *rect = w->update;
        else
            SetRectEmpty(rect);
    }
    // The rectangle and `any` are taken before this call, since the handlers it runs may destroy
    // the window.
    if (any && erase && w->erasePending) eraseNow(*w);
    return any;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (WCE_FAULT()) return nullptr;
    WindowObject* w = checkWindow(window);
    if (!w) return nullptr;
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (w->framePending) {
        deliver(window, kWmNcPaint, 1, 0, Delivery::Sent);
        if (!(w = findWindow(window))) return nullptr;
    }
    RECT area{0, 0, 0, 0};
    // Without a visible update region the area stays empty, and the DC made from it clips away all
    // drawing.
    if (w->hasUpdate && reallyVisible(*w)) area = w->update;
    bool erase = w->erasePending;
    bool refused = w->eraseRefused;
    // The state is cleared before WM_ERASEBKGND is sent and the caller paints, so an invalidation
    // made during either is kept and brings another WM_PAINT.
    w->hasUpdate = false;
    w->erasePending = false;
    w->eraseRefused = false;
    HDC dc = clientDc(*w, &area);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    // Reports a refusal left by an earlier eraseNow, unless an erase is still pending; then the
    // answer to the message sent here decides.
    paint->fErase = refused;
    if (erase) paint->fErase = deliver(window, WM_ERASEBKGND, WPARAM(dc), 0, Delivery::Sent) == 0;
    return dc;
}

// Only releases the DC: the update region was already taken away by BeginPaint.
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (WCE_FAULT()) return FALSE;
    if (!checkWindow(window) || !paint) return FALSE;
    if (paint->hdc) gdi::releaseWindowDc(paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND window) {
    if (WCE_FAULT()) return nullptr;
    if (!window || window == GetDesktopWindow()) {
        const gdi::Surface& s = gdi::screen();
        // The whole screen with an empty list of covering windows, so drawing here goes over every
        // window.
        return gdi::createWindowDc(nullptr, POINT{0, 0}, RECT{0, 0, s.width, s.height}, {});
    }
    WindowObject* w = checkWindow(window);
    if (!w) return nullptr;
    return clientDc(*w, nullptr);
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    if (WCE_FAULT()) return 0;
    (void)window;
    gdi::DcObject* object = gdi::dcFromHandle(dc);
    // A memory DC is refused, as it belongs to no window. The handle alone decides, and the window
    // argument plays no part.
    if (!object || object->memory) return 0;
    return gdi::releaseWindowDc(dc) ? 1 : 0;
}

} // extern "C"
