// Window creation and destruction, the window tree, window data and focus.
#include <algorithm>

#include "dialog_state.h"
#include "fault/fault.h"
#include "gdi/surface.h"
#include "message_trace.h"
#include "paint_state.h"
#include "window.h"
#include "window_class.h"
#include "window_show.h"

namespace wce::user {
namespace {
// Keeps the window tree, the data of each window and the focus, and sends the messages that go
// with creating and destroying windows. Windows refer to each other by handle, and a delivered
// message can run application code that destroys them, which is why findWindow is repeated after
// deliveries. CreateWindowExW links a window into its list before the first message; DestroyWindow
// hides it, sends WM_DESTROY down the tree with sendDestroy and then unlinks and removes it with
// freeWindow. focusWindow and activeWindow are shared by the focus functions without a lock.
constexpr DWORD kErrorTlwWithWsChild = 1406;
HWND focusWindow = nullptr;
HWND activeWindow = nullptr;

// Picks the z-order list the window belongs in: the top-level list without a parent, else the
// parent's children. Null when the parent's handle is no longer live, which callers must test.
std::vector<HWND>* siblingsOf(WindowObject& w) {
    if (!w.parent) return &topLevelWindows();
    WindowObject* p = findWindow(w.parent);
    return p ? &p->children : nullptr;
}

void unlink(WindowObject& w) {
    if (std::vector<HWND>* list = siblingsOf(w))
        list->erase(std::remove(list->begin(), list->end(), w.handle), list->end());
}

// First pass of destruction: WM_DESTROY goes to a parent before its children, while their handles
// can still be looked up. The destroying flag is set before the message, so a DestroyWindow call
// from inside the handler returns at once instead of starting over.
void sendDestroy(HWND window) {
    WindowObject* w = findWindow(window);
    if (!w) return;
    w->destroying = true;
    deliver(window, WM_DESTROY, 0, 0, Delivery::Sent);
    w = findWindow(window);
    if (!w) return;
    // The copy keeps the loop valid when a child's handler adds or removes siblings.
    for (HWND child : std::vector<HWND>(w->children))
        sendDestroy(child);
}

// Second pass of destruction: children go before their parent, and WM_NCDESTROY is the last
// message this code sends to a window. Removal from the handle table comes last because the steps
// before it still read the object.
void freeWindow(HWND window) {
    WindowObject* w = findWindow(window);
    if (!w) return;
    // Each nested call unlinks its child from this very vector, so the loop needs a copy.
    for (HWND child : std::vector<HWND>(w->children))
        freeWindow(child);
    deliver(window, WM_NCDESTROY, 0, 0, Delivery::Sent);
    w = findWindow(window);
    if (!w) return;
    unlink(*w);
    if (w->windowClass) --w->windowClass->windows;
    if (focusWindow == window) focusWindow = nullptr;
    if (activeWindow == window) activeWindow = nullptr;
    // A dialog's font is deleted only when the dialog is marked as its owner; another font may
    // still be in use elsewhere.
    if (w->dialog && w->dialog->ownsFont) DeleteObject(w->dialog->font);
    HandleTable::instance().remove(window, HandleKind::Window);
}

// Made on first use and marked permanent, so DestroyWindow refuses it. The rectangle is refreshed
// on each call to follow the current screen size. It is not put into the top-level list; GetWindow
// and CreateWindowExW treat it as a special case.
WindowObject& desktop() {
    static HWND handle = [] {
        auto object = std::make_unique<WindowObject>();
        object->permanent = true;
        object->style = WS_VISIBLE;
        WindowObject* raw = object.get();
        raw->handle = static_cast<HWND>(HandleTable::instance().add(std::move(object)));
        return raw->handle;
    }();
    WindowObject* w = findWindow(handle);
    const gdi::Surface& screen = gdi::screen();
    w->rect = RECT{0, 0, screen.width, screen.height};
    return *w;
}
} // namespace

HWND currentFocus() { return focusWindow; }

} // namespace wce::user

using namespace wce::user;
using wce::HandleTable;

extern "C" {

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Naming the desktop as parent means having none. A WS_CHILD window asked for that way
    // therefore fails the check two steps below.
    if (parent && parent == desktop().handle) parent = nullptr;
    if (parent && !checkWindow(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) {
        SetLastError(kErrorTlwWithWsChild);
        return nullptr;
    }

    auto object = std::make_unique<WindowObject>();
    WindowObject* raw = object.get();
    raw->windowClass = cls;
    raw->proc = cls->info.lpfnWndProc;
    raw->instance = instance;
    // WS_VISIBLE is held back, so the creation messages see a hidden window; showWindow runs at
    // the end if it was asked for.
    raw->style = style & ~WS_VISIBLE;
    raw->exStyle = exStyle;
    raw->extra.assign(size_t(cls->info.cbWndExtra), 0);
    // A negative size counts as 0: x = 10 with width = -5 gives left and right both 10.
    raw->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (windowName) raw->text = windowName;
    HWND hwnd = static_cast<HWND>(HandleTable::instance().add(std::move(object)));
    raw->handle = hwnd;
    // Balanced by the decrement in freeWindow. Counting before the first message keeps the failure
    // paths, which go through DestroyWindow, even.
    ++cls->windows;
    if (style & WS_CHILD) {
        raw->parent = parent;
        // For a child the menu argument carries the control identifier. The child is appended,
        // which puts it at the bottom of its siblings' z-order.
        raw->id = LONG_PTR(menu);
        findWindow(parent)->children.push_back(hwnd);
    } else {
        // A top-level window has an owner instead of a parent, and the owner is raised to the
        // top-level ancestor of the window given.
        raw->owner = parent ? topLevelOf(parent) : nullptr;
        auto& tops = topLevelWindows();
        // A topmost window goes to the very front, another one just behind the leading topmost
        // windows: with T1, T2, A in the list, a plain B is inserted between T2 and A.
        auto at = tops.begin();
        if (!(exStyle & WS_EX_TOPMOST))
            while (at != tops.end() && findWindow(*at) && (findWindow(*at)->exStyle & WS_EX_TOPMOST))
                ++at;
        tops.insert(at, hwnd);
    }

    CREATESTRUCTW cs{param, instance, menu,        parent,     height,    width,
                     y,     x,        LONG(style), windowName, className, exStyle};
    // Answering 0 cancels the creation. The window is already linked and counted, so it has to be
    // taken down through DestroyWindow.
    if (!deliver(hwnd, WM_NCCREATE, 0, LPARAM(&cs), Delivery::Sent)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (WindowObject* w = findWindow(hwnd)) {
        w->created = true;
        // The handler gets a copy of the rectangle, and what it writes there is not read back.
        RECT frame = w->rect;
        deliver(hwnd, WM_NCCALCSIZE, 0, LPARAM(&frame), Delivery::Sent);
    }
    if (deliver(hwnd, WM_CREATE, 0, LPARAM(&cs), Delivery::Sent) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may have destroyed its own window, so the handle is looked up again
    // before its geometry is read.
    WindowObject* w = findWindow(hwnd);
    if (!w) return nullptr;
    RECT client = clientRectOf(*w);
    RECT in = nonClientInsets(w->style);
    deliver(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom), Delivery::Sent);
    deliver(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + in.left, w->rect.top + in.top), Delivery::Sent);
    if (w->parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
        deliver(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(w->id)), LPARAM(hwnd), Delivery::Sent);
    if ((style & WS_VISIBLE) && findWindow(hwnd)) showWindow(*findWindow(hwnd), true);
    // Messages sent since the last lookup may have destroyed the window; the caller then gets
    // null, not a dead handle.
    return findWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WindowObject* w = checkWindow(window);
    if (!w || w->permanent) return FALSE;
    // Destruction is already under way, typically because a WM_DESTROY handler called this again;
    // the outer call finishes the work.
    if (w->destroying) return TRUE;
    // Owned windows go first, while their owner still exists. The list is copied because each
    // nested call removes entries from it, and handles that died along the way are skipped.
    for (HWND owned : std::vector<HWND>(topLevelWindows()))
        if (WindowObject* o = findWindow(owned); o && o->owner == window) DestroyWindow(owned);
    w = findWindow(window);
    if (!w) return TRUE;
    // Visibility and position are recorded now, since hiding changes the first and freeing the
    // window loses both.
    bool wasShown = reallyVisible(*w);
    RECT uncovered = windowRectOnScreen(*w);
    HWND parent = w->parent;
    if (parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        deliver(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, WORD(w->id)), LPARAM(window), Delivery::Sent);
    // A shown window is hidden first, as Windows does: a child as ShowWindow
    // hides it, a top-level window as SetWindowPos does, without WM_SHOWWINDOW.
    if ((w = findWindow(window)) && (w->style & WS_VISIBLE)) showWindow(*w, false, w->parent != nullptr);
    if ((w = findWindow(window))) w->style &= ~WS_VISIBLE;
    sendDestroy(window);
    freeWindow(window);
    // Done after the window has left the lists, so what lies beneath is invalidated without it.
    if (wasShown) exposeScreenRect(uncovered, nullptr);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window) {
    if (WCE_FAULT()) return FALSE;
    return findWindow(window) != nullptr;
}

HWND WINAPI GetParent(HWND window) {
    if (WCE_FAULT()) return nullptr;
    WindowObject* w = checkWindow(window);
    if (!w) return nullptr;
    // A child reports its parent, a popup its owner. Other top-level windows report null even when
    // they have an owner, which GetWindow with GW_OWNER does return.
    if (w->style & WS_CHILD) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetWindow(HWND window, UINT command) {
    if (WCE_FAULT()) return nullptr;
    WindowObject* w = checkWindow(window);
    if (!w) return nullptr;
    if (command == GW_CHILD) {
        // The desktop object's own child list stays out of use; the top-level windows stand in as
        // its children.
        const std::vector<HWND>& kids = w == &desktop() ? topLevelWindows() : w->children;
        return kids.empty() ? nullptr : kids.front();
    }
    if (command == GW_OWNER) return w->owner;
    std::vector<HWND>* list = siblingsOf(*w);
    if (!list || list->empty()) return nullptr;
    // The end iterator means the window is missing from its list, so the next and previous cases
    // test for it before stepping. For A, B, C the next of B is C, and the next of C is null.
    auto at = std::find(list->begin(), list->end(), window);
    switch (command) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return (at == list->end() || at + 1 == list->end()) ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return (at == list->end() || at == list->begin()) ? nullptr : *(at - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    if (WCE_FAULT()) return nullptr;
    // Searches from the top of the z-order and returns the first match. A null class or title
    // matches anything; a class name is compared with case folded, a class atom by number, and the
    // title exactly.
    for (HWND top : topLevelWindows()) {
        WindowObject* w = findWindow(top);
        if (!w) continue;
        if (className && w->windowClass && !IS_INTRESOURCE(className) &&
            foldCase(w->windowClass->name) != foldCase(className))
            continue;
        if (className && IS_INTRESOURCE(className) &&
            (!w->windowClass || w->windowClass->atom != ATOM(ULONG_PTR(className))))
            continue;
        if (windowName && w->text != windowName) continue;
        return top;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND WINAPI GetDesktopWindow(void) {
    if (WCE_FAULT()) return nullptr;
    return desktop().handle;
}

HWND WINAPI SetFocus(HWND window) {
    if (WCE_FAULT()) return nullptr;
    if (window && !checkWindow(window)) return nullptr;
    HWND previous = focusWindow;
    // Setting the focus where it already is sends no messages.
    if (previous == window) return previous;
    // Stored before WM_KILLFOCUS goes out, so a handler that calls GetFocus already sees the new
    // window.
    focusWindow = window;
    if (previous && findWindow(previous)) deliver(previous, WM_KILLFOCUS, WPARAM(window), 0, Delivery::Sent);
    // The WM_KILLFOCUS handler may have destroyed the new window or moved the focus again; in
    // either case WM_SETFOCUS would be wrong and is left out. Clearing the focus with null leaves
    // the active window as it was.
    if (window && findWindow(window) && focusWindow == window) {
        activeWindow = topLevelOf(window);
        deliver(window, WM_SETFOCUS, WPARAM(previous), 0, Delivery::Sent);
    }
    return previous;
}

HWND WINAPI GetFocus(void) {
    if (WCE_FAULT()) return nullptr;
    return findWindow(focusWindow) ? focusWindow : nullptr;
}

HWND WINAPI GetActiveWindow(void) {
    if (WCE_FAULT()) return nullptr;
    return findWindow(activeWindow) ? activeWindow : nullptr;
}

HWND WINAPI SetActiveWindow(HWND window) {
    if (WCE_FAULT()) return nullptr;
    if (!checkWindow(window)) return nullptr;
    HWND previous = GetActiveWindow();
    // Only records the top-level ancestor: no message is sent and the focus stays where it is.
    activeWindow = topLevelOf(window);
    return previous;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
    if (WCE_FAULT()) return FALSE;
    if (!checkWindow(window)) return FALSE;
    activeWindow = topLevelOf(window);
    return TRUE;
}

HWND WINAPI GetForegroundWindow(void) {
    if (WCE_FAULT()) return nullptr;
    return GetActiveWindow();
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index) {
    if (WCE_FAULT()) return 0;
    WindowObject* w = checkWindow(window);
    if (!w) return 0;
    // The dialog slots use non-negative indices, as offsets into the extra bytes do, so they are
    // tested first. On a window without dialog state the same numbers reach the extra bytes.
    if (w->dialog && index == DWL_MSGRESULT) return w->dialog->msgResult;
    if (w->dialog && index == DWL_DLGPROC) return LONG_PTR(w->dialog->proc);
    if (w->dialog && index == DWL_USER) return w->dialog->user;
    switch (index) {
    case GWL_WNDPROC:
        return LONG_PTR(w->proc);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->exStyle));
    case GWL_USERDATA:
        return w->userData;
    }
    // Prefers a value of pointer size and falls back to a LONG near the end of the extra bytes.
    // With 8-byte pointers and 12 extra bytes, index 4 reads eight bytes, index 8 reads four, and
    // index 9 fails. Copying bytewise allows unaligned offsets.
    if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR value;
        std::copy_n(w->extra.data() + index, sizeof value, reinterpret_cast<BYTE*>(&value));
        return value;
    }
    if (index >= 0 && size_t(index) + sizeof(LONG) <= w->extra.size()) {
        LONG value;
        std::copy_n(w->extra.data() + index, sizeof value, reinterpret_cast<BYTE*>(&value));
        return value;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    if (WCE_FAULT()) return 0;
    WindowObject* w = checkWindow(window);
    if (!w) return 0;
    LONG_PTR previous = 0;
    // Stores the new value and returns the old one. Adding 0 to the field makes decltype yield its
    // plain type, where decltype of the field itself would be a reference.
    auto swap = [&](auto& field) {
        previous = LONG_PTR(field);
        field = decltype(field + 0)(value);
        return previous;
    };
    if (w->dialog && index == DWL_MSGRESULT) return swap(w->dialog->msgResult);
    if (w->dialog && index == DWL_DLGPROC) {
        previous = LONG_PTR(w->dialog->proc);
        w->dialog->proc = reinterpret_cast<DLGPROC>(value);
        return previous;
    }
    if (w->dialog && index == DWL_USER) return swap(w->dialog->user);
    switch (index) {
    case GWL_WNDPROC:
        previous = LONG_PTR(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWL_ID:
        return swap(w->id);
    case GWL_STYLE:
        previous = LONG(w->style);
        // Only the stored bits change; nothing is repainted and no message is sent from here.
        w->style = DWORD(value);
        return previous;
    case GWL_EXSTYLE:
        previous = LONG(w->exStyle);
        w->exStyle = DWORD(value);
        return previous;
    case GWL_USERDATA:
        return swap(w->userData);
    }
    // Uses the same bounds as the read in GetWindowLongPtrW, so the previous value fetched below
    // has the width that is about to be overwritten.
    size_t width = index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size() ? sizeof(LONG_PTR)
                   : index >= 0 && size_t(index) + sizeof(LONG) <= w->extra.size()   ? sizeof(LONG)
                                                                                     : 0;
    if (!width) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    previous = GetWindowLongPtrW(window, index);
    if (width == sizeof(LONG_PTR)) {
        std::copy_n(reinterpret_cast<const BYTE*>(&value), width, w->extra.data() + index);
    } else {
        LONG narrowValue = LONG(value);
        std::copy_n(reinterpret_cast<const BYTE*>(&narrowValue), width, w->extra.data() + index);
    }
    return previous;
}

LONG WINAPI GetWindowLongW(HWND window, int index) {
    if (WCE_FAULT()) return 0;
    return LONG(GetWindowLongPtrW(window, index));
}

LONG WINAPI SetWindowLongW(HWND window, int index, LONG value) {
    if (WCE_FAULT()) return 0;
    return LONG(SetWindowLongPtrW(window, index, value));
}

int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount) {
    if (WCE_FAULT()) return 0;
    WindowObject* w = checkWindow(window);
    if (!w) return 0;
    if (!className || maxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The fallback name serves windows without a class, such as the desktop object.
    const std::u16string name = w->windowClass ? w->windowClass->name : u"#32769";
    // One place is kept for the terminator: "button" with maxCount 4 is cut to "but" and returns
    // 3.
    int count = std::min<int>(int(name.size()), maxCount - 1);
    std::copy_n(name.data(), count, className);
    className[count] = 0;
    return count;
}

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount) {
    if (WCE_FAULT()) return 0;
    if (!checkWindow(window)) return 0;
    if (!text || maxCount <= 0) return 0;
    // The text is asked for by message, not read from the object, so the window procedure decides
    // what it is; SetWindowTextW stores it the same way.
    return int(SendMessageW(window, WM_GETTEXT, WPARAM(maxCount), LPARAM(text)));
}

int WINAPI GetWindowTextLengthW(HWND window) {
    if (WCE_FAULT()) return 0;
    if (!checkWindow(window)) return 0;
    return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
    if (WCE_FAULT()) return FALSE;
    if (!checkWindow(window)) return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, LPARAM(text)) ? TRUE : FALSE;
}

} // extern "C"
