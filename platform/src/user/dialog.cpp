#include <algorithm>

#include "dialog_manager.h"
#include "dialog_state.h"
#include "fault/fault.h"
#include "gdi/surface.h"
#include "message_trace.h"
#include "system_classes.h"
#include "wce/host.h"
#include "window.h"
#include "window_class.h"

namespace wce::user {
namespace {
// The procedure of the dialog being created, for its first messages.
thread_local DLGPROC pendingProc = nullptr;

// Follows the parent links upwards from the window; a dialog counts as its own descendant.
bool isDescendant(HWND ancestor, HWND window) {
    for (WindowObject* w = findWindow(window); w; w = w->parent ? findWindow(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

HWND firstTabStop(HWND dialog) {
    WindowObject* d = findWindow(dialog);
    if (!d) return nullptr;
    for (HWND child : d->children) {
        WindowObject* c = findWindow(child);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

// The tab stop after `from`, or before it going backward, round the dialog.
HWND nextTabStop(HWND dialog, HWND from, bool backward) {
    WindowObject* d = findWindow(dialog);
    if (!d || d->children.empty()) return nullptr;
    const size_t count = d->children.size();
    auto at = std::find(d->children.begin(), d->children.end(), from);
    const bool found = at != d->children.end();
    const size_t self = found ? size_t(at - d->children.begin()) : 0;
    for (size_t n = 0; n < count; ++n) {
        size_t index = backward ? (self + 2 * count - n - 1) % count : (self + n + (found ? 1 : 0)) % count;
        HWND candidate = d->children[index];
        WindowObject* c = findWindow(candidate);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            return candidate;
    }
    return nullptr;
}

int defaultButtonId(HWND dialog) {
    WindowObject* d = findWindow(dialog);
    if (d)
        for (HWND child : d->children) {
            WindowObject* c = findWindow(child);
            if (c && c->windowClass && c->windowClass->atom == 0x0080 &&
                (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return int(c->id);
        }
    // Without a default push button, Enter still acts as OK.
    return IDOK;
}

// The dialog manager's way to give a control the focus: a control that keeps
// a selection (an edit) has all of it selected first, as on Windows.
void focusControl(HWND control) {
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

HFONT templateFont(const DialogTemplate& t) {
    if (!t.hasFont) return nullptr;
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(t.pointSize, gdi::screenDpi(), 72);
    lf.lfWeight = 400;
    size_t n = std::min<size_t>(t.face.size(), 31);
    std::copy_n(t.face.data(), n, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// Enables again the owner a modal dialog disabled, once: forgotten first, so
// that what enabling it sends does not enable it twice.
void enableOwnerAgain(DialogState& d) {
    HWND owner = d.disabledOwner;
    d.disabledOwner = nullptr;
    if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}
} // namespace

// Null when the window is gone or has no dialog state.
DialogState* dialogOf(HWND window) {
    WindowObject* w = findWindow(window);
    return w ? w->dialog.get() : nullptr;
}

LRESULT CALLBACK dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = findWindow(window);
    if (!w) return 0;
    if (!w->dialog) {
        w->dialog = std::make_unique<DialogState>();
        w->dialog->proc = pendingProc;
        // Cleared as soon as it is taken, so that a dialog created from within this one's
        // procedure cannot pick it up.
        pendingProc = nullptr;
        w->dialog->baseUnits = dialogBaseUnits(nullptr);
    }
    if (DLGPROC proc = w->dialog->proc) {
        INT_PTR handled = proc(window, message, wParam, lParam);
        // The procedure may have destroyed the window, so w and its state must not be used after
        // the call.
        DialogState* d = dialogOf(window);
        if (!d) return handled;
        if (handled) {
            switch (message) {
            // For these two the procedure's return value is itself the answer, a focus choice or a
            // brush. For other messages it only means "handled", and the answer is the stored
            // msgResult.
            case WM_INITDIALOG:
            case WM_CTLCOLORSTATIC:
                return handled;
            default:
                return d->msgResult;
            }
        }
    }
    DialogState* d = dialogOf(window);
    switch (message) {
    case WM_CLOSE:
        // As Windows does: closing a dialog is the Cancel command.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     LPARAM(GetDlgItem(window, IDCANCEL)));
        return 0;
    case WM_SETFONT:
        if (d) d->font = HFONT(wParam);
        return 0;
    case WM_GETFONT:
        return d ? LRESULT(d->font) : 0;
    case WM_INITDIALOG:
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM initParam,
                  bool show) {
    HFONT font = templateFont(t);
    SIZE units = dialogBaseUnits(font);
    auto px = [&](int dlu) { return MulDiv(dlu, units.cx, 4); };
    auto py = [&](int dlu) { return MulDiv(dlu, units.cy, 8); };

    DWORD style = t.header.style;
    RECT in = nonClientInsets(style);
    int width = px(t.header.cx) + in.left + in.right;
    int height = py(t.header.cy) + in.top + in.bottom;
    int x = px(t.header.x), y = py(t.header.y);
    if (style & DS_CENTER) {
        x = (gdi::screen().width - width) / 2;
        y = (gdi::screen().height - height) / 2;
    } else if (owner && !(style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    LPCWSTR cls = t.className.empty() ? u"#32770" : t.className.c_str();
    // A modal dialog disables its owner's top-level window before it is made,
    // as Windows does; EndDialog enables it again.
    HWND ownerTop = show && owner ? topLevelOf(owner) : nullptr;
    if (ownerTop && EnableWindow(ownerTop, FALSE)) ownerTop = nullptr; // it was disabled already
    auto giveUp = [&]() -> HWND {
        if (ownerTop && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
        return nullptr;
    };
    pendingProc = proc;
    HWND dialog = CreateWindowExW(t.header.dwExtendedStyle, cls, t.title.c_str(), style & ~WS_VISIBLE, x, y,
                                  width, height, owner, nullptr, instance, nullptr);
    pendingProc = nullptr;
    if (!dialog) {
        if (font) DeleteObject(font);
        return giveUp();
    }
    if (DialogState* d = dialogOf(dialog)) {
        d->ownsFont = font != nullptr;
        d->baseUnits = units;
        d->disabledOwner = ownerTop;
    } else if (font) {
        DeleteObject(font);
        font = nullptr;
    }
    if (font) SendMessageW(dialog, WM_SETFONT, WPARAM(font), 0);

    for (const TemplateItem& item : t.items) {
        LPCWSTR itemClass = item.classAtom ? MAKEINTRESOURCEW(item.classAtom) : item.className.c_str();
        const DLGITEMTEMPLATE& h = item.header;
        HWND control =
            // Windows makes a dialog's controls with WS_EX_NOPARENTNOTIFY: the
            // dialog hears nothing of their creation and destruction.
            CreateWindowExW(h.dwExtendedStyle | WS_EX_NOPARENTNOTIFY, itemClass, item.title.c_str(),
                            h.style | WS_CHILD, px(h.x), py(h.y), px(h.cx), py(h.cy), dialog,
                            reinterpret_cast<HMENU>(ULONG_PTR(h.id)), instance,
                            const_cast<BYTE*>(item.creationData));
        if (!control) {
            DestroyWindow(dialog);
            return giveUp();
        }
        if (font) SendMessageW(control, WM_SETFONT, WPARAM(font), 0);
    }

    HWND focus = firstTabStop(dialog);
    LRESULT wantsFocus = deliver(dialog, WM_INITDIALOG, WPARAM(focus), initParam, Delivery::Sent);
    if (!IsWindow(dialog)) return giveUp();
    if (wantsFocus && (focus = firstTabStop(dialog))) focusControl(focus);
    DialogState* d = dialogOf(dialog);
    if ((show || (style & WS_VISIBLE)) && d && !d->ended) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

INT_PTR runReportedModalLoop(HWND dialog, wce::host::Event opened, wce::host::Event::Kind closedKind) {
    opened.window = dialog;
    wce::host::publish(opened);
    INT_PTR result = runModalLoop(dialog);
    wce::host::Event closed;
    closed.kind = closedKind;
    closed.window = dialog;
    closed.result = result;
    wce::host::publish(closed);
    return result;
}

INT_PTR runModalLoop(HWND dialog) {
    bool quit = false;
    WPARAM quitCode = 0;
    INT_PTR result = -1;
    for (;;) {
        DialogState* d = dialogOf(dialog);
        if (!d) break;
        if (d->ended) {
            result = d->result;
            break;
        }
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1) break;
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (DialogState* d = dialogOf(dialog)) {
        if (d->ended) result = d->result;
        // Left without EndDialog: the owner still comes back before the dialog goes.
        enableOwnerAgain(*d);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    // The loop consumed the application's WM_QUIT; the outer loop must see it too.
    if (quit) PostQuitMessage(int(quitCode));
    return result;
}

} // namespace wce::user

using namespace wce::user;

extern "C" {

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    DialogTemplate parsed;
    if (!parseDialogTemplate(dialogTemplate, &parsed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (owner && !checkWindow(owner)) return -1;
    HWND dialog = createDialog(instance, parsed, owner, dialogProc, initParam, true);
    if (!dialog) return -1;
    wce::host::Event opened;
    opened.kind = wce::host::Event::Kind::DialogOpen;
    return runReportedModalLoop(dialog, opened, wce::host::Event::Kind::DialogClosed);
}

// Unlike the modal form, this returns without running a loop, and the dialog is shown only if its
// template has WS_VISIBLE.
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DialogTemplate parsed;
    if (!parseDialogTemplate(dialogTemplate, &parsed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (owner && !checkWindow(owner)) return nullptr;
    return createDialog(instance, parsed, owner, dialogProc, initParam, false);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    if (WCE_FAULT()) return FALSE;
    DialogState* d = checkWindow(dialog) ? dialogOf(dialog) : nullptr;
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    // As Windows does: the owner is enabled first, so it is the window that
    // gets the activation, and the box is hidden by SetWindowPos, which sends
    // no WM_SHOWWINDOW.
    enableOwnerAgain(*d);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return TRUE;
}

BOOL WINAPI IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (WCE_FAULT()) return FALSE;
    if (!msg || !findWindow(dialog) || !msg->hwnd || !isDescendant(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            if (HWND next = nextTabStop(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0)) focusControl(next);
            return TRUE;
        case VK_RETURN: {
            int id = defaultButtonId(dialog);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
            return TRUE;
        }
        case VK_ESCAPE:
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         LPARAM(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

} // extern "C"
