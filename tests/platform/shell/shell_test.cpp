/*
 * Checks the shell calls against a simulated host. ShellExecuteExW must report each launch as an
 * event and return the result the host was told to give, while a malformed record must not get
 * that far. SHInitDialog is tried on a real dialog, whose frame, style and Done button are then
 * examined. The event sink and the launch result belong to the host rather than to one test, so
 * they are put back after use.
 */
#include <gtest/gtest.h>

#include "aygshell.h"
#include "shellapi.h"
#include "wce/host.h"
#include "windows.h"

namespace {

TEST(ShellExecute, ReportsTheLaunchAndAnswersWhatTheHostSays) {
    std::vector<wce::host::Event> events;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns.
    wce::host::setEventSink([&](const wce::host::Event& e) { events.push_back(e); });
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpFile = u"poutlook.exe";
    info.lpParameters = u"calendar -vd -d20081105";
    info.nShow = SW_SHOW;
    EXPECT_TRUE(ShellExecuteExW(&info));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, wce::host::Event::Kind::Launch);
    EXPECT_EQ(events[0].file, "poutlook.exe");
    EXPECT_EQ(events[0].parameters, "calendar -vd -d20081105");
    EXPECT_TRUE(events[0].ok);

    wce::host::setLaunchResult(false);
    SetLastError(0);
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].ok);
    wce::host::setLaunchResult(true);

    // One byte short is enough for the record to be refused.
    info.cbSize = sizeof info - 1;
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(events.size(), 2u) << "a refused record launches nothing";

    info.cbSize = sizeof info;
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("ShellExecuteExW", &error)) << error;
    EXPECT_FALSE(ShellExecuteExW(&info));
    wce::host::disarmFaults();
    wce::host::setEventSink(nullptr);
}

// Stores the wParam of a WM_COMMAND in the dialog's DWL_USER slot, where the test reads it back
// after the tap.
INT_PTR CALLBACK doneProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) SetWindowLongPtrW(dialog, DWL_USER, LONG_PTR(wParam));
    return message == WM_INITDIALOG;
}

TEST(ShInitDialog, FullScreenBelowTheTitleBarWithADoneButtonThatSendsOk) {
    wce::host::setScreen(240, 320, 96);
    // A template header must be followed by its menu, class and title; three zero words mean none,
    // the default class and an empty title.
    struct {
        DLGTEMPLATE header;
        WORD menu, cls, title;
    } empty{{WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 0, 50, 50}, 0, 0, 0};
    HWND dialog = CreateDialogIndirectParamW(nullptr, &empty.header, nullptr, doneProc, 0);
    ASSERT_NE(dialog, nullptr);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                       SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU};
    EXPECT_TRUE(SHInitDialog(&info));
    RECT frame;
    GetWindowRect(dialog, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(frame.right, 240);
    EXPECT_EQ(frame.bottom, 320);
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);

    // A tap on the right end of the dialog's caption is the Done button.
    constexpr UINT kNcLButtonUp = 0x00A2;
    // Mouse messages for the non-client area carry screen coordinates, so the point is counted
    // from the frame: x is 224, y is 13 below its top.
    SendMessageW(dialog, kNcLButtonUp, 0, MAKELPARAM(240 - 16, frame.top + 13));
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWL_USER), LONG_PTR(MAKEWPARAM(IDOK, BN_CLICKED)));

    // Filled in while the window exists and used after it is destroyed, so the record is well
    // formed and only its window is gone.
    SHINITDLGINFO stale{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON};
    DestroyWindow(dialog);
    EXPECT_FALSE(SHInitDialog(&stale));
    EXPECT_FALSE(SHInitDialog(nullptr));
}

} // namespace
