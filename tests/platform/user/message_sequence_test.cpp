// The order of the messages that creating, moving, showing and destroying
// windows sends, and that a dialog and a message box send, as sequence
// checks. Where the platform differs from Windows, the comment says so and
// the check leaves that part out.
#include <gtest/gtest.h>

#include "dialog_builder.h"
#include "message_sequence.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

class MessageSequences : public UserTest {};

TEST_F(MessageSequences, CreatingATopLevelWindow) {
    MessageLog log;
    HWND hidden = make(WS_POPUP, 10, 20, 100, 50);
    log.name(hidden, "popup");
    expectSequence(log.take(),
                   {"popup WM_NCCREATE -> 1", "popup WM_NCCALCSIZE", "popup WM_CREATE -> 0",
                    "popup WM_SIZE l=0x320064", "popup WM_MOVE l=0x14000a"},
                   "a hidden popup");

    HWND shown = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 120);
    log.name(shown, "popup");
    // Shown at creation, it is erased at once and painted from the queue.
    expectSequence(log.take(),
                   {"popup WM_NCCREATE", "popup WM_NCCALCSIZE", "popup WM_CREATE", "popup WM_SIZE l=0x7800f0",
                    "popup WM_MOVE l=0x0", "popup WM_SHOWWINDOW w=0x1", "popup WM_WINDOWPOSCHANGING",
                    "popup WM_NCPAINT", "popup WM_ERASEBKGND -> 1", "popup WM_WINDOWPOSCHANGED"},
                   "a visible popup");
    pump();
    expectSequence(log.take(), {"popup WM_PAINT posted"}, "its first paint");
}

TEST_F(MessageSequences, DestroyingAParentTakesItsChildrenInsideOut) {
    HWND parent = make(WS_POPUP, 0, 0, 240, 120);
    HWND child = make(WS_CHILD, 0, 0, 50, 20, parent, 7);
    MessageLog log;
    log.name(parent, "parent");
    log.name(child, "child");
    // Windows also hides a visible window before its WM_DESTROY; the platform
    // does not, which is why both windows here are hidden.
    DestroyWindow(parent);
    expectSequence(log.take(),
                   {"parent WM_DESTROY", "child WM_DESTROY", "child WM_NCDESTROY", "parent WM_NCDESTROY"},
                   "DestroyWindow(parent)");
}

TEST_F(MessageSequences, MovingAndShowing) {
    HWND popup = make(WS_POPUP, 10, 20, 100, 50);
    MessageLog log;
    log.name(popup, "popup");

    SetWindowPos(popup, nullptr, 5, 6, 70, 30, SWP_NOZORDER);
    // WM_MOVE and WM_SIZE come from DefWindowProcW's handling of WM_WINDOWPOSCHANGED.
    expectSequence(log.take(),
                   {"popup WM_WINDOWPOSCHANGING", "popup WM_NCCALCSIZE", "popup WM_WINDOWPOSCHANGED",
                    "  popup WM_MOVE l=0x60005", "  popup WM_SIZE l=0x1e0046"},
                   "SetWindowPos moving and sizing");

    SetWindowPos(popup, nullptr, 7, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    expectSequence(log.take(),
                   {"popup WM_WINDOWPOSCHANGING", "popup WM_NCCALCSIZE", "popup WM_WINDOWPOSCHANGED",
                    "  popup WM_MOVE l=0x60007"},
                   "SetWindowPos moving only");

    ShowWindow(popup, SW_SHOW);
    expectSequence(log.take(),
                   {"popup WM_SHOWWINDOW w=0x1 l=0x0", "popup WM_WINDOWPOSCHANGING", "popup WM_NCPAINT",
                    "popup WM_ERASEBKGND -> 1", "popup WM_WINDOWPOSCHANGED"},
                   "ShowWindow(SW_SHOW)");
    pump();
    log.take();

    ShowWindow(popup, SW_SHOW);
    expectSequence(log.take(), {}, "ShowWindow of a shown window");

    ShowWindow(popup, SW_HIDE);
    expectSequence(
        log.take(),
        {"popup WM_SHOWWINDOW w=0x0 l=0x0", "popup WM_WINDOWPOSCHANGING", "popup WM_WINDOWPOSCHANGED"},
        "ShowWindow(SW_HIDE)");
}

INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(MessageSequences, CreatingADialog) {
    HWND owner = make(WS_POPUP, 0, 0, 240, 320);
    DialogBuilder b(WS_POPUP | WS_CAPTION, 100, 50, u"D");
    b.item(0x0080, 1003, u"Brief", BS_AUTORADIOBUTTON, 5, 5, 40, 10)
        .item(0x0081, 1005, u"", WS_BORDER | ES_NUMBER, 5, 20, 20, 12);
    MessageLog log;
    HWND dialog = CreateDialogIndirectParamW(instance, b.get(), owner, plainDialogProc, 0x77);
    ASSERT_NE(dialog, nullptr);
    log.name(dialog, "dialog");
    log.name(GetDlgItem(dialog, 1003), "radio");
    log.name(GetDlgItem(dialog, 1005), "edit");
    // Windows creates a dialog's controls with WS_EX_NOPARENTNOTIFY; the
    // platform still sends the dialog WM_PARENTNOTIFY, left out here.
    auto notNotify = [](const LoggedMessage& m) { return m.message != WM_PARENTNOTIFY; };
    // The dialog gets its font before its controls exist, each control its
    // font once made, and WM_INITDIALOG comes last.
    expectSequence(log.take(notNotify),
                   {"dialog WM_NCCREATE",
                    "dialog WM_NCCALCSIZE",
                    "dialog WM_CREATE",
                    "dialog WM_SIZE",
                    "dialog WM_MOVE",
                    "dialog WM_SETFONT l=0x0",
                    "radio WM_NCCREATE",
                    "radio WM_NCCALCSIZE",
                    "radio WM_CREATE",
                    "radio WM_SIZE",
                    "radio WM_MOVE",
                    "radio WM_SHOWWINDOW w=0x1",
                    "radio WM_WINDOWPOSCHANGING",
                    "radio WM_WINDOWPOSCHANGED",
                    "radio WM_SETFONT",
                    "edit WM_NCCREATE",
                    "edit WM_NCCALCSIZE",
                    "edit WM_CREATE",
                    "edit WM_SIZE",
                    "edit WM_MOVE",
                    "edit WM_SHOWWINDOW w=0x1",
                    "edit WM_WINDOWPOSCHANGING",
                    "edit WM_WINDOWPOSCHANGED",
                    "edit WM_SETFONT",
                    "dialog WM_INITDIALOG l=0x77 -> 1"},
                   "CreateDialogIndirectParamW");
    DestroyWindow(dialog);
}

TEST_F(MessageSequences, AMessageBoxDisablesItsOwnerWhileItIsOpen) {
    HWND owner = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    pump();
    MessageLog log;
    log.name(owner, "owner");
    wce::host::setEventSink([&](const wce::host::Event& e) {
        if (e.kind != wce::host::Event::Kind::MessageBoxOpen) return;
        log.name(e.window, "box");
        PostMessageW(e.window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBoxW(owner, u"Text", u"Caption", MB_OK), IDOK);
    // What the box does inside WM_INITDIALOG (its controls, its size) is its
    // own. Windows's EndDialog enables the owner before it hides the box,
    // which the platform does the other way round; the owner's own messages
    // come in the same order either way.
    auto ownerAndBox = [](const LoggedMessage& m) { return m.depth == 0 && m.window != "other"; };
    expectSequence(log.take(ownerAndBox),
                   {"box WM_NCCREATE", "box WM_NCCALCSIZE", "box WM_CREATE", "box WM_SIZE", "box WM_MOVE",
                    "box WM_SETFONT", "box WM_INITDIALOG", "box WM_SHOWWINDOW w=0x1",
                    "box WM_WINDOWPOSCHANGING", "box WM_NCPAINT", "box WM_ERASEBKGND",
                    "box WM_WINDOWPOSCHANGED", "owner WM_ENABLE w=0x0", "box WM_COMMAND posted w=0x1",
                    "owner WM_ENABLE w=0x1", "box WM_DESTROY", "box WM_NCDESTROY"},
                   "MessageBoxW(owner, MB_OK), answered with OK from the queue");
}

} // namespace
