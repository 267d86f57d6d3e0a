// The order of the messages that creating, moving, showing and destroying
// windows sends, and that a dialog and a message box send, as sequence
// checks. Where the platform differs from Windows, the comment says so and
// the check leaves that part out.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "nlohmann/json.hpp"
#include "recorded_procedures.h"

#include "dialog_builder.h"
#include "message_sequence.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

// These tests spell out their expected lines in place; the RecordedOrders tests further down read
// theirs from a file.
class MessageSequences : public UserTest {};

TEST_F(MessageSequences, CreatingATopLevelWindow) {
    MessageLog log;
    // The log has to exist before the window, as the creation messages are sent inside make.
    // Naming the window afterwards is early enough, because take looks names up when it builds its
    // list.
    HWND hidden = make(WS_POPUP, 10, 20, 100, 50);
    log.name(hidden, "popup");
    // The lParams pack two 16-bit halves, the vertical value in the high one: 0x320064 is height
    // 50 and width 100, 0x14000a is y 20 and x 10.
    expectSequence(log.take(),
                   {"popup WM_NCCREATE -> 1", "popup WM_NCCALCSIZE", "popup WM_CREATE -> 0",
                    "popup WM_SIZE l=0x320064", "popup WM_MOVE l=0x14000a"},
                   "a hidden popup");

    HWND shown = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 120);
    // The name is shared with the hidden window, whose creation messages were already taken.
    // Anything it received from here on would show as an extra popup line and fail the check.
    log.name(shown, "popup");
    // Shown at creation, it is erased at once and painted from the queue.
    expectSequence(log.take(),
                   {"popup WM_NCCREATE", "popup WM_NCCALCSIZE", "popup WM_CREATE", "popup WM_SIZE l=0x7800f0",
                    "popup WM_MOVE l=0x0", "popup WM_SHOWWINDOW w=0x1", "popup WM_WINDOWPOSCHANGING",
                    "popup WM_NCPAINT", "popup WM_ERASEBKGND -> 1", "popup WM_WINDOWPOSCHANGED"},
                   "a visible popup");
    // WM_PAINT comes only once the queue is pumped, so it is missing from the list above and is
    // marked posted here.
    pump();
    expectSequence(log.take(), {"popup WM_PAINT posted"}, "its first paint");
}

// WM_DESTROY reaches the parent while its child still exists, and WM_NCDESTROY reaches it after
// the child is gone. The lines carry no indent because none of these messages is sent from inside
// the handling of another.
TEST_F(MessageSequences, DestroyingAParentTakesItsChildrenInsideOut) {
    HWND parent = make(WS_POPUP, 0, 0, 240, 120);
    HWND child = make(WS_CHILD, 0, 0, 50, 20, parent, 7);
    MessageLog log;
    log.name(parent, "parent");
    log.name(child, "child");
    // Both hidden: nothing is hidden first (see the recorded orders below).
    DestroyWindow(parent);
    expectSequence(log.take(),
                   {"parent WM_DESTROY", "child WM_DESTROY", "child WM_NCDESTROY", "parent WM_NCDESTROY"},
                   "DestroyWindow(parent)");
}

TEST_F(MessageSequences, MovingAndShowing) {
    HWND popup = make(WS_POPUP, 10, 20, 100, 50);
    MessageLog log;
    log.name(popup, "popup");

    // The indented lines must be nested one level deep, as the indent is compared too. 0x60005 is
    // y 6 and x 5; 0x1e0046 is height 30 and width 70.
    SetWindowPos(popup, nullptr, 5, 6, 70, 30, SWP_NOZORDER);
    // WM_MOVE and WM_SIZE come from DefWindowProcW's handling of WM_WINDOWPOSCHANGED.
    expectSequence(log.take(),
                   {"popup WM_WINDOWPOSCHANGING", "popup WM_NCCALCSIZE", "popup WM_WINDOWPOSCHANGED",
                    "  popup WM_MOVE l=0x60005", "  popup WM_SIZE l=0x1e0046"},
                   "SetWindowPos moving and sizing");

    // SWP_NOSIZE makes the two zeros count for nothing, so the size stays 70 by 30 and no WM_SIZE
    // may follow. Only x changes, from 5 to 7.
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
    // Drains the paint that showing the window caused and throws its lines away; otherwise they
    // would turn up in the next check, which expects an empty list.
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

// Answers TRUE to WM_INITDIALOG, seen as "-> 1" in the expected lines, and FALSE to the rest,
// which leaves those messages to the default dialog handling.
INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(MessageSequences, CreatingADialog) {
    HWND owner = make(WS_POPUP, 0, 0, 240, 320);
    DialogBuilder b(WS_POPUP | WS_CAPTION, 100, 50, u"D");
    b.item(0x0080, 1003, u"Brief", BS_AUTORADIOBUTTON, 5, 5, 40, 10)
        .item(0x0081, 1005, u"", WS_BORDER | ES_NUMBER, 5, 20, 20, 12);
    // Started after the owner is made, so the owner's creation stays out. The list is taken
    // unfiltered and the owner has no name here, so a message to it would add an "other" line and
    // fail the check.
    MessageLog log;
    HWND dialog = CreateDialogIndirectParamW(instance, b.get(), owner, plainDialogProc, 0x77);
    ASSERT_NE(dialog, nullptr);
    // The controls can be looked up only while the dialog lives, so the names are given between
    // creation and the take.
    log.name(dialog, "dialog");
    log.name(GetDlgItem(dialog, 1003), "radio");
    log.name(GetDlgItem(dialog, 1005), "edit");
    // The dialog gets its font before its controls exist, each control its
    // font once made, and WM_INITDIALOG comes last; the controls, made with
    // WS_EX_NOPARENTNOTIFY, send the dialog no WM_PARENTNOTIFY.
    expectSequence(log.take(),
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
    // This dialog was not made through make and is not in the windows list, so the test destroys
    // it itself, after the log was taken.
    DestroyWindow(dialog);
}

TEST_F(MessageSequences, AMessageBoxDisablesItsOwnerWhileItIsOpen) {
    HWND owner = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    // Gets the owner's first paint out of the queue before the log starts.
    pump();
    MessageLog log;
    log.name(owner, "owner");
    // MessageBoxW does not return until the box is answered, so the box is named and its answer
    // queued from the event that reports it open. The posted IDOK waits for the box's loop and
    // appears below as WM_COMMAND with w=0x1.
    wce::host::setEventSink([&](const wce::host::Event& e) {
        if (e.kind != wce::host::Event::Kind::MessageBoxOpen) return;
        log.name(e.window, "box");
        PostMessageW(e.window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBoxW(owner, u"Text", u"Caption", MB_OK), IDOK);
    // What the box does inside WM_INITDIALOG (its controls, its size) is its
    // own. The owner is disabled before the box is made and enabled by
    // EndDialog before the box is hidden, which SetWindowPos does without
    // WM_SHOWWINDOW.
    auto ownerAndBox = [](const LoggedMessage& m) { return m.depth == 0 && m.window != "other"; };
    // Enabling the owner and hiding the box happen inside the handling of WM_COMMAND, below depth
    // 0, so the filter drops them and WM_DESTROY follows WM_COMMAND directly.
    expectSequence(log.take(ownerAndBox),
                   {"owner WM_ENABLE w=0x0", "box WM_NCCREATE", "box WM_NCCALCSIZE", "box WM_CREATE",
                    "box WM_SIZE", "box WM_MOVE", "box WM_SETFONT", "box WM_INITDIALOG",
                    "box WM_SHOWWINDOW w=0x1", "box WM_WINDOWPOSCHANGING", "box WM_NCPAINT",
                    "box WM_ERASEBKGND", "box WM_WINDOWPOSCHANGED", "box WM_COMMAND posted w=0x1",
                    "box WM_DESTROY", "box WM_NCDESTROY"},
                   "MessageBoxW(owner, MB_OK), answered with OK from the queue");
}

// The orders recorded under Wine (tests/conformance/controls.json,
// "message_orders"), each cut to the windows and messages it is about: Wine
// sends more (activation, IME, UI state) that the platform has no part of.
// Depth is left out, as the recorder sees posted messages at depth 0.
class RecordedOrders : public UserTest {
protected:
    // Turns the recording stored under key into expected lines such as "child WM_DESTROY w=0x0",
    // keeping the entries whose window and message are both in the given sets. The lParam and the
    // result are left out, so they are not compared; "posted" is carried over because fits demands
    // that both sides agree on it.
    static std::vector<std::string> recordedLines(const std::string& key,
                                                  const std::set<std::string>& windows,
                                                  const std::set<std::string>& messages) {
        std::ifstream file(WCE_CONFORMANCE_DIR "/controls.json");
        // A key that is absent yields a null value, over which the loop runs zero times. The empty
        // list that results is what expectRecorded refuses.
        const nlohmann::json recording = nlohmann::json::parse(file)["message_orders"][key];
        std::vector<std::string> lines;
        for (const auto& m : recording) {
            const std::string window = m["window"], message = m["message"];
            if (!windows.count(window) || !messages.count(message)) continue;
            lines.push_back(window + " " + message + (m.contains("posted") ? " posted" : "") +
                            " w=" + hex(m["w"].get<uintptr_t>()));
        }
        return lines;
    }
    // Brings logged deliveries into the form of the recorded lines. It applies the same two sets
    // as recordedLines, so that entries with the same index can be compared.
    static std::vector<LoggedMessage> flat(std::vector<LoggedMessage> logged,
                                           const std::set<std::string>& windows,
                                           const std::set<std::string>& messages) {
        std::erase_if(logged, [&](const LoggedMessage& m) {
            return !windows.count(m.window) || !messages.count(messageName(m.message));
        });
        for (auto& m : logged) {
            // Recorded lines have no indent, and fits compares indents, so nested deliveries are
            // moved to depth 0. They keep the order in which they began.
            m.depth = 0;
            m.lParam = 0;
            m.returned = false;
        }
        return logged;
    }
    // Each recorded line must fit the platform's, wParam included.
    void expectRecorded(const std::string& key, std::vector<LoggedMessage> logged,
                        const std::set<std::string>& windows, const std::set<std::string>& messages) {
        // An empty expectation has to fail here: if the platform also sent none of the chosen
        // messages, two empty lists would count as equal.
        std::vector<std::string> expected = recordedLines(key, windows, messages);
        ASSERT_FALSE(expected.empty()) << "no recording for " << key;
        // Fonts, DCs and focus handles differ between the runs.
        std::vector<LoggedMessage> actual = flat(std::move(logged), windows, messages);
        // Stops at the shorter list; a difference in length is left for expectSequence to report
        // along with both lists.
        for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
            if (actual[i].message == WM_SETFONT || actual[i].message == WM_INITDIALOG ||
                actual[i].message == WM_ERASEBKGND) {
                // Cuts the line before its wParam, so "radio WM_SETFONT w=0x12" becomes "radio
                // WM_SETFONT". Window, message and a "posted" mark stand before the cut and are
                // still compared.
                expected[i] = expected[i].substr(0, expected[i].find(" w="));
            }
        expectSequence(actual, expected, key);
    }
};

TEST_F(RecordedOrders, DestroyWindowHidesAShownWindowFirst) {
    HWND parent = make(WS_POPUP, 0, 0, 240, 120);
    HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, 7);
    // The child has WS_VISIBLE but is not visible on screen until its parent is shown. Both must
    // be shown before the log starts, as the recorded case destroys a shown pair.
    ShowWindow(parent, SW_SHOWNA);
    pump();
    MessageLog log;
    log.name(parent, "parent");
    log.name(child, "child");
    DestroyWindow(parent);
    // The first argument is the key in the recording and must match it to the letter.
    expectRecorded(
        "DestroyWindow(shown parent with a shown child)", log.take(), {"parent", "child"},
        {"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_DESTROY", "WM_NCDESTROY"});
}

TEST_F(RecordedOrders, ADialogsControlsSendItNoParentNotify) {
    HWND owner = make(WS_POPUP, 0, 0, 240, 320);
    DialogBuilder b(WS_POPUP | WS_CAPTION, 100, 50, u"D");
    b.item(0x0080, 1003, u"Brief", BS_AUTORADIOBUTTON, 5, 5, 40, 10)
        .item(0x0081, 1005, u"", WS_BORDER | ES_NUMBER, 5, 20, 20, 12);
    MessageLog log;
    log.name(owner, "owner");
    HWND dialog = CreateDialogIndirectParamW(instance, b.get(), owner, recorded::focusFirstProc, 0x77);
    ASSERT_NE(dialog, nullptr);
    windows.push_back(dialog);
    log.name(dialog, "dialog");
    log.name(GetDlgItem(dialog, 1003), "radio");
    log.name(GetDlgItem(dialog, 1005), "edit");
    // The owner and WM_PARENTNOTIFY are among the filters so that a notification sent to the owner
    // or the dialog is not dropped: it would need a counterpart in the recording.
    expectRecorded(
        "CreateDialogIndirectParamW(radio, edit)", log.take(), {"owner", "dialog", "radio", "edit"},
        {"WM_NCCREATE", "WM_CREATE", "WM_SETFONT", "WM_SHOWWINDOW", "WM_PARENTNOTIFY", "WM_INITDIALOG"});
    std::ifstream file(WCE_CONFORMANCE_DIR "/controls.json");
    const auto exStyles = nlohmann::json::parse(file)["message_orders"]["dialog_control_exstyles"];
    int i = 0;
    for (int id : {1003, 1005}) {
        // The recorded extended styles are taken by position, so the ids in the loop must stay in
        // the order of the recording.
        const LONG recorded = exStyles[size_t(i++)].get<LONG>();
        // Both sides are masked to the one bit, so other differences in extended style do not
        // matter.
        EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, id), GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY,
                  recorded & WS_EX_NOPARENTNOTIFY)
            << "control " << id;
    }
}

TEST_F(RecordedOrders, EndDialogEnablesTheOwnerBeforeItHidesTheBox) {
    HWND owner = make(WS_POPUP, 0, 0, 240, 320);
    ShowWindow(owner, SW_SHOWNA);
    pump();
    DialogBuilder b(WS_POPUP | WS_CAPTION, 100, 50, u"M");
    b.item(0x0080, IDOK, u"OK", BS_PUSHBUTTON, 5, 5, 40, 14);
    MessageLog log;
    log.name(owner, "owner");
    // The modal call does not hand out the dialog's window, and the window is gone when the call
    // returns, so it is named as it opens. Unnamed, its messages would show as "other" and be
    // filtered out.
    wce::host::setEventSink([&](const wce::host::Event& e) {
        if (e.kind == wce::host::Event::Kind::DialogOpen) log.name(e.window, "box");
    });
    EXPECT_EQ(DialogBoxIndirectParamW(instance, b.get(), owner, recorded::endFromQueueProc, 0), 5);
    // Unlike the message box check above, this one keeps nested deliveries, flattened to depth 0,
    // so what EndDialog sends from inside WM_COMMAND is compared as well.
    expectRecorded("DialogBoxIndirectParamW ended by EndDialog", log.take(), {"owner", "box"},
                   {"WM_ENABLE", "WM_INITDIALOG", "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING",
                    "WM_WINDOWPOSCHANGED", "WM_COMMAND", "WM_DESTROY", "WM_NCDESTROY"});
}

TEST_F(RecordedOrders, SetWindowPosShowsAndHidesWithoutShowWindow) {
    HWND popup = make(WS_POPUP, 10, 20, 100, 50);
    MessageLog log;
    log.name(popup, "popup");
    // WM_SHOWWINDOW is in the set although SetWindowPos is the call under test, so that one sent
    // by mistake shows up against the recording.
    const std::set<std::string> messages = {"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
                                            "WM_NCPAINT", "WM_ERASEBKGND"};
    // With these flags the zero position and size are ignored, and visibility is the one thing
    // that the calls below change.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(popup, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
    expectRecorded("SetWindowPos(SWP_SHOWWINDOW)", log.take(), {"popup"}, messages);
    // Clears the paint that showing the popup queued, so that the second comparison starts with
    // the messages of the hide.
    pump();
    log.take();
    SetWindowPos(popup, nullptr, 0, 0, 0, 0, keep | SWP_HIDEWINDOW);
    expectRecorded("SetWindowPos(SWP_HIDEWINDOW)", log.take(), {"popup"}, messages);
}

} // namespace
