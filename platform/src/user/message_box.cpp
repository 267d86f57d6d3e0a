// MessageBoxW: a small modal dialog with the text and one to two buttons.
#include <algorithm>
#include <vector>

#include "dialog_manager.h"
#include "dialog_state.h"
#include "fault/fault.h"
#include "gdi/surface.h"
#include "wce/host.h"
#include "window.h"

namespace wce::user {
namespace {
// Shows a message box as a modal dialog whose template carries no controls. MessageBoxW passes a
// MessageBoxSpec as the dialog's init parameter; on WM_INITDIALOG messageBoxProc stores the type
// in the window and lets layOut size it and create the label and buttons. A later WM_COMMAND ends
// the dialog, and the identifier given to EndDialog comes back through the modal loop as the
// return value. Layout and command handling both ask buttonsFor, so the buttons shown and the
// answers accepted agree.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 20;
constexpr UINT kButtonsMask = 0x0F;

// Borrows its text and lives on the stack of MessageBoxW, which is still running when
// WM_INITDIALOG reads it.
struct MessageBoxSpec {
    LPCWSTR text;
    UINT type;
};

// Lists the buttons from left to right; layOut makes the first one the default. A button code
// other than the two cases gets a single OK.
std::vector<std::pair<int, const char16_t*>> buttonsFor(UINT type) {
    switch (type & kButtonsMask) {
    case MB_OKCANCEL:
        return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
        return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    default:
        return {{IDOK, u"OK"}};
    }
}

void layOut(HWND box, const MessageBoxSpec& spec) {
    HFONT font = HFONT(SendMessageW(box, WM_GETFONT, 0, 0));
    int screenWidth = gdi::screen().width, screenHeight = gdi::screen().height;
    // Leaves 16 pixels of the screen free, within 120 to 224: a 240-pixel screen gives 224, a
    // 176-pixel one gives 160.
    int width = std::max(120, std::min(screenWidth - 16, 224));
    RECT textRect{0, 0, width - 2 * kMargin, 0};
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        // DT_CALCRECT draws nothing: it wraps the text at the given width and moves the
        // rectangle's bottom to the height needed.
        DrawTextW(dc, spec.text, -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        if (old) SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    // Without a DC the rectangle keeps its zero height, so 13 pixels are reserved at least.
    int textHeight = std::max<int>(13, textRect.bottom - textRect.top);
    RECT in = nonClientInsets(GetWindowLongW(box, GWL_STYLE));
    // Text 26 pixels high gives 8 + 26 + 8 + 20 + 8 = 70 client pixels; the caption and borders
    // come on top.
    int clientHeight = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    int height = clientHeight + in.top + in.bottom;
    SetWindowPos(box, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    HINSTANCE instance = nullptr;
    HWND label =
        CreateWindowExW(0, u"static", spec.text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, kMargin, kMargin,
                        width - 2 * kMargin, textHeight, box, HMENU(ULONG_PTR(0xFFFF)), instance, nullptr);
    if (label && font) SendMessageW(label, WM_SETFONT, WPARAM(font), 0);
    auto buttons = buttonsFor(spec.type);
    // Two buttons take 2 * 50 + 8 = 108 pixels. In a box 224 wide they start at (224 - 108) / 2 =
    // 58 and at 116.
    int total = int(buttons.size()) * kButtonWidth + (int(buttons.size()) - 1) * kMargin;
    int x = (width - total) / 2;
    bool first = true;
    for (const auto& [id, caption] : buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button =
            CreateWindowExW(0, u"button", caption, style, x, kMargin + textHeight + kMargin, kButtonWidth,
                            kButtonHeight, box, HMENU(ULONG_PTR(id)), instance, nullptr);
        if (button && font) SendMessageW(button, WM_SETFONT, WPARAM(font), 0);
        x += kButtonWidth + kMargin;
        first = false;
    }
}

INT_PTR CALLBACK messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* spec = reinterpret_cast<const MessageBoxSpec*>(lParam);
        // Only the type is kept, since later WM_COMMAND messages do not carry the spec and need
        // just the set of buttons.
        SetWindowLongPtrW(box, DWL_USER, LONG_PTR(spec->type));
        layOut(box, *spec);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    UINT type = UINT(GetWindowLongPtrW(box, DWL_USER));
    int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        // Closing a box without a Cancel button answers with its only way out,
        // or not at all when it asks Yes or No.
        if ((type & kButtonsMask) == MB_OK)
            id = IDOK;
        else if ((type & kButtonsMask) == MB_YESNO)
            return TRUE;
    }
    // Ends the dialog only for an identifier this box offers; other commands are reported as not
    // handled.
    for (const auto& [buttonId, caption] : buttonsFor(type))
        if (buttonId == id) {
            EndDialog(box, id);
            return TRUE;
        }
    return FALSE;
}
} // namespace
} // namespace wce::user

using namespace wce::user;

extern "C" {

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (owner && !checkWindow(owner)) return 0;
    DialogTemplate box;
    box.header.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_ABSALIGN;
    box.header.dwExtendedStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    // A provisional size: layOut replaces it during WM_INITDIALOG, once the text has been
    // measured.
    box.header.cx = 100;
    box.header.cy = 40;
    box.title = caption ? caption : u"Error";
    box.hasFont = true;
    box.pointSize = 8;
    box.face = u"Tahoma";
    MessageBoxSpec spec{text ? text : u"", type};
    HWND window = createDialog(nullptr, box, owner, messageBoxProc, LPARAM(&spec), true);
    if (!window) return 0;
    wce::host::Event opened;
    opened.kind = wce::host::Event::Kind::MessageBoxOpen;
    opened.caption = wce::narrow(box.title.c_str());
    opened.text = wce::narrow(spec.text);
    opened.type = type;
    return int(runReportedModalLoop(window, opened, wce::host::Event::Kind::MessageBoxClosed));
}

} // extern "C"
