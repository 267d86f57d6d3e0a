// Registered window classes, keyed by case-insensitive name and instance.
// The window manager's own classes (dialog and controls) are system classes
// that every instance finds.
#pragma once
#include <string>

#include "windows.h"

namespace wce::user {

struct WindowClass {
    WNDCLASSW info{};
    std::u16string name;
    ATOM atom = 0;
    bool system = false;
    int windows = 0; // live windows of the class
};

// The class the name refers to for this instance (or a system class); a
// name may also be an atom (MAKEINTRESOURCE).
WindowClass* findClass(LPCWSTR name, HINSTANCE instance);
// Registers the dialog and control classes once.
void ensureSystemClasses();
std::u16string foldCase(const std::u16string& text);

} // namespace wce::user
