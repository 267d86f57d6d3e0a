#include "dialog_controls.h"

#include "utf.h"

namespace today {

namespace {

std::string className(HWND window) {
    WCHAR name[64] = {};
    int length = GetClassNameW(window, name, 64);
    return length > 0 ? toUtf8(name, size_t(length)) : std::string();
}

} // namespace

HWND windowAt(HWND top, POINT point) {
    HWND window = top;
    for (;;) {
        HWND found = nullptr;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            // The child's own style: a modal dialog may not be shown yet
            // (Windows shows it once its queue is first empty).
            if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) && GetWindowRect(child, &r) &&
                PtInRect(&r, point)) {
                found = child;
                break;
            }
        }
        if (!found) return window;
        window = found;
    }
}

std::string windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One unit more than the length leaves room for the terminating null that GetWindowTextW
    // writes.
    WideString text(size_t(length) + 1, 0);
    int copied = GetWindowTextW(window, text.data(), length + 1);
    return copied > 0 ? toUtf8(text.data(), size_t(copied)) : std::string();
}

std::vector<ControlInfo> dialogControls(HWND dialog) {
    std::vector<ControlInfo> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlInfo control;
        // A template stores ids as 16-bit words, so IDC_STATIC comes back as
        // 65535; it is reported as the -1 the template was written with.
        const int id = GetDlgCtrlID(child);
        control.id = id == 0xFFFF ? -1 : id;
        control.text = windowText(child);
        std::string kind = asciiLower(className(child));
        if (kind == "button") {
            const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
            if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
                kind = "radio";
            } else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) {
                kind = "checkbox";
            }
            control.checkable = kind != "button";
            if (control.checkable) control.checked = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        control.className = kind;
        controls.push_back(std::move(control));
    }
    return controls;
}

} // namespace today
