/*
 * Opens dialogs from one in-memory settings template and checks what the dialog procedure, the
 * owner window and the caller get to see. settingsProc writes into the DialogRun that the global
 * run points at, so a test sets run before it creates a dialog. The modal test does its work from
 * a message posted to the host, which the dialog's own loop dispatches, and compares results once
 * the call has returned. The remaining tests cover placement in dialog units, a quit that arrives
 * in the loop, and dialogs that cannot open.
 */
#include <gtest/gtest.h>

#include "dialog_builder.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

// The two WS_GROUP labels split the radio buttons into 1003/1004 and 1007/1008, so checking one
// button clears its neighbour and leaves the other pair alone.
DialogBuilder settingsLike() {
    DialogBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU, 151, 151, u"Settings");
    b.item(kStatic, 0xFFFF, u"Appointment view:", SS_LEFT | WS_GROUP, 5, 0, 66, 8)
        .item(kButton, 1003, u"Brief", BS_AUTORADIOBUTTON, 19, 10, 37, 10)
        .item(kButton, 1004, u"Extended", BS_AUTORADIOBUTTON, 19, 22, 47, 10)
        .item(kStatic, 0xFFFF, u"Display appointments:", SS_LEFT | WS_GROUP, 75, 0, 75, 8)
        .item(kButton, 1007, u"All in range", BS_AUTORADIOBUTTON, 82, 10, 51, 10)
        .item(kButton, 1008, u"Upcoming only", BS_AUTORADIOBUTTON, 82, 22, 66, 10)
        .item(kEdit, 1005, u"", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 93, 42, 18, 14);
    return b;
}

struct DialogRun {
    std::vector<UINT> order;
    LPARAM initParam = 0;
    HWND dialog = nullptr;
};
// settingsProc dereferences this without a check. It points at a local of the running test, so it
// must be set anew in each test whose dialog gets created.
DialogRun* run = nullptr;

INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFONT || message == WM_INITDIALOG) run->order.push_back(message);
    if (message == WM_INITDIALOG) {
        run->dialog = dialog;
        run->initParam = lParam;
        CheckRadioButton(dialog, 1003, 1004, 1003);
        CheckRadioButton(dialog, 1007, 1008, 1008);
        SetDlgItemTextW(dialog, 1005, u"2");
        // TRUE leaves the initial focus to the dialog manager. The radio buttons must be checked
        // before this, since checking is what makes 1003 a tab stop.
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 5);
        return TRUE;
    }
    return FALSE;
}

class Dialogs : public UserTest {};

TEST_F(Dialogs, ModalLoopKeepsDispatchingAndEndsWithTheResult) {
    DialogRun state;
    run = &state;
    std::vector<wce::host::Event> events;
    wce::host::setEventSink([&](const wce::host::Event& e) { events.push_back(e); });
    HWND host = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    HWND item = make(WS_CHILD | WS_VISIBLE, 0, 26, 240, 85, host);
    pump();
    bool ownerDisabledMeanwhile = false;
    // 9 is no button state, so these checks fail if the handler below never runs.
    UINT checked1003 = 9, checked1004 = 9, checked1008 = 9;
    WCHAR typed[16] = {};
    int focusAtStart = 0;
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (w == host && m == WM_USER) {
            // The host's own posted work still runs while the dialog is open.
            HWND dlg = run->dialog;
            ownerDisabledMeanwhile = !IsWindowEnabled(host);
            focusAtStart = GetDlgCtrlID(GetFocus());
            HWND extended = GetDlgItem(dlg, 1004);
            SendMessageW(extended, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            SendMessageW(extended, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            checked1003 = IsDlgButtonChecked(dlg, 1003);
            checked1004 = IsDlgButtonChecked(dlg, 1004);
            checked1008 = IsDlgButtonChecked(dlg, 1008);
            HWND edit = GetDlgItem(dlg, 1005);
            // Selecting the whole text makes the first typed character replace the initial "2": it
            // becomes "1", x is refused, and the last key gives "12".
            SendMessageW(edit, EM_SETSEL, 0, -1);
            for (WCHAR c : std::u16string(u"1x2"))
                SendMessageW(edit, WM_CHAR, c, 1);
            GetDlgItemTextW(dlg, 1005, typed, 16);
            SendMessageW(dlg, WM_CLOSE, 0, 0);
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    // The message waits in the queue until the dialog's loop takes it, by which time WM_INITDIALOG
    // has stored run->dialog. Its handler also closes the dialog; without it the modal call below
    // would not return.
    PostMessageW(host, WM_USER, 0, 0);
    INT_PTR result = DialogBoxIndirectParamW(instance, settingsLike().get(), item, settingsProc, 0x77);
    EXPECT_EQ(result, 5) << "WM_CLOSE became IDCANCEL, which ended the dialog";
    EXPECT_EQ(state.order, (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG}));
    EXPECT_EQ(state.initParam, 0x77);
    EXPECT_TRUE(ownerDisabledMeanwhile) << "the owner's top-level window is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(focusAtStart, 1003) << "focus went to the first tab stop: Brief, a tab stop once checked";
    EXPECT_EQ(checked1003, 0u) << "a tap on Extended unchecks Brief";
    EXPECT_EQ(checked1004, 1u);
    EXPECT_EQ(checked1008, 1u) << "the other group is untouched";
    EXPECT_EQ(std::u16string(typed), u"12") << "ES_NUMBER refuses x from the keyboard";
    EXPECT_FALSE(IsWindow(state.dialog));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, wce::host::Event::Kind::DialogOpen);
    EXPECT_EQ(events[0].window, state.dialog);
    EXPECT_EQ(events[1].kind, wce::host::Event::Kind::DialogClosed);
    EXPECT_EQ(events[1].result, 5);
}

TEST_F(Dialogs, ControlsAreEnumerableAndSizedInDialogUnits) {
    DialogRun state;
    run = &state;
    HWND dlg = CreateDialogIndirectParamW(instance, settingsLike().get(), nullptr, settingsProc, 0);
    ASSERT_NE(dlg, nullptr);
    windows.push_back(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1003))
        << "WM_INITDIALOG returned TRUE: focus to the first tab stop, the radio button it checked";
    for (int id : {1003, 1004, 1007, 1008})
        EXPECT_EQ((GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE) & WS_TABSTOP) != 0,
                  id == 1003 || id == 1008)
            << "radio button " << id << " is a tab stop exactly while it is checked";
    std::vector<std::pair<std::u16string, int>> seen;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        WCHAR cls[32];
        GetClassNameW(c, cls, 32);
        seen.push_back({cls, GetDlgCtrlID(c)});
    }
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[1], (std::pair<std::u16string, int>{u"button", 1003}));
    EXPECT_EQ(seen[6], (std::pair<std::u16string, int>{u"edit", 1005}));
    // 4 by 8 dialog units are one base unit each way, so the mapped rectangle holds the base sizes
    // in pixels. With a base of 6 by 13, x 93 would map to 140 and height 14 to 23.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &units));
    RECT edit;
    GetWindowRect(GetDlgItem(dlg, 1005), &edit);
    // GetWindowRect answers in screen coordinates while the template counts from the dialog's
    // client area, so the client origin is subtracted.
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(edit.left - origin.x, MulDiv(93, units.right, 4));
    EXPECT_EQ(edit.bottom - edit.top, MulDiv(14, units.bottom, 8));
    EXPECT_GT(units.right, 2);
    EXPECT_GT(units.bottom, 8);
}

TEST_F(Dialogs, QuitInsideTheLoopEndsItAndIsPostedAgain) {
    DialogRun state;
    run = &state;
    PostQuitMessage(4);
    EXPECT_EQ(DialogBoxIndirectParamW(instance, settingsLike().get(), nullptr, settingsProc, 0), -1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(Dialogs, AFailedDialogReturnsMinusOne) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("DialogBoxIndirectParamW", &error)) << error;
    EXPECT_EQ(DialogBoxIndirectParamW(instance, settingsLike().get(), nullptr, settingsProc, 0), -1);
    // Disarmed first, so that the second -1 comes from the null template and not from the armed
    // fault.
    wce::host::disarmFaults();
    EXPECT_EQ(DialogBoxIndirectParamW(instance, nullptr, nullptr, settingsProc, 0), -1);
}

} // namespace
