/*
 * Keeps the registered window classes in one list and serves registration, removal and queries
 * from it. Public calls run ensureSystemClasses before they search, so the system classes are in
 * the list ahead of application classes. Application classes match by name or atom together with
 * the instance; system classes can match whatever the instance. Callers get pointers into the
 * list, which stay good until that entry is unregistered.
 */
#include "window_class.h"

#include <list>

#include "fault/fault.h"
#include "system_classes.h"

namespace wce::user {

namespace {
// The list is allocated once and not deleted, so it outlives static destructors. std::list keeps
// element addresses stable as others come and go.
std::list<WindowClass>& classes() {
    static auto* all = new std::list<WindowClass>;
    return *all;
}
ATOM nextAtom = 0xC000;

bool sameName(const WindowClass& c, LPCWSTR name) {
    // An atom is a small number carried in the pointer itself, so it must be compared as a number
    // and not read as text.
    if (IS_INTRESOURCE(name)) return c.atom == ATOM(ULONG_PTR(name));
    return foldCase(c.name) == foldCase(std::u16string(name));
}

WindowClass* lookup(LPCWSTR name, HINSTANCE instance, bool systemToo) {
    for (WindowClass& c : classes())
        if (sameName(c, name) && (c.info.hInstance == instance || (systemToo && c.system))) return &c;
    return nullptr;
}

ATOM add(const WNDCLASSW& info, bool system, ATOM atom) {
    WindowClass c;
    c.info = info;
    c.name = info.lpszClassName;
    c.info.lpszClassName = nullptr;
    c.info.lpszMenuName = nullptr;
    c.system = system;
    c.atom = atom ? atom : nextAtom++;
    classes().push_back(std::move(c));
    // The pointer is set only after the move: a short string's characters lie inside the object,
    // so a pointer taken from c would dangle.
    classes().back().info.lpszClassName = classes().back().name.c_str();
    return classes().back().atom;
}
} // namespace

std::u16string foldCase(const std::u16string& text) {
    std::u16string folded = text;
    for (char16_t& ch : folded)
        if (ch >= u'A' && ch <= u'Z') ch = char16_t(ch - u'A' + u'a');
    return folded;
}

WindowClass* findClass(LPCWSTR name, HINSTANCE instance) {
    ensureSystemClasses();
    if (!name) return nullptr;
    // Two passes let an instance's own class hide a system class of the same name, which stands
    // earlier in the list.
    if (WindowClass* own = lookup(name, instance, false)) return own;
    return lookup(name, instance, true);
}

void ensureSystemClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const SystemClass& s : systemClasses()) {
        WNDCLASSW info{};
        info.lpfnWndProc = s.proc;
        info.hbrBackground = s.background;
        info.lpszClassName = s.name;
        add(info, true, s.atom);
    }
}

} // namespace wce::user

using namespace wce::user;

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!wndClass || !wndClass->lpszClassName || IS_INTRESOURCE(wndClass->lpszClassName) ||
        !wndClass->lpfnWndProc || wndClass->cbClsExtra < 0 || wndClass->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ensureSystemClasses();
    if (lookup(wndClass->lpszClassName, wndClass->hInstance, false)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return add(*wndClass, false, 0);
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (!className) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    ensureSystemClasses();
    for (auto it = classes().begin(); it != classes().end(); ++it) {
        // System classes are passed over, so unregistering one by name or atom ends in
        // ERROR_CLASS_DOES_NOT_EXIST.
        if (it->system || !sameName(*it, className) || it->info.hInstance != instance) continue;
        if (it->windows > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes().erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW wndClass) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    WindowClass* c = className ? findClass(className, instance) : nullptr;
    if (!c || !wndClass) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = c->info;
    return TRUE;
}

} // extern "C"
