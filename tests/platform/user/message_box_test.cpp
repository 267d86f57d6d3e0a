/*
 * Runs message boxes to completion without a user, by answering them from the host's event sink.
 * MessageBoxW blocks, so the sink has to be installed first; on the open event it posts an answer,
 * which the box's modal loop then delivers. The return value, the reported events and a forced
 * failure are checked afterwards.
 */
#include <gtest/gtest.h>

#include "user_fixture.h"

using namespace usertest;

namespace {

class MessageBoxes : public UserTest {};

TEST_F(MessageBoxes, RunsModallyUntilOkAndReportsItself) {
    std::vector<wce::host::Event> events;
    wce::host::setEventSink([&](const wce::host::Event& e) {
        events.push_back(e);
        // The host presses OK from its own queue, as its script does.
        if (e.kind == wce::host::Event::Kind::MessageBoxOpen) PostMessageW(e.window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Tolvane Today Calendar v1.1\r\nline", u"About", MB_OK), IDOK);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].caption, "About");
    EXPECT_EQ(events[0].text, "Tolvane Today Calendar v1.1\r\nline");
    EXPECT_EQ(events[0].type, unsigned(MB_OK));
    EXPECT_EQ(events[1].kind, wce::host::Event::Kind::MessageBoxClosed);
    EXPECT_EQ(events[1].result, IDOK);
    // The handle saved from the open event shows that the window is gone once the call returns.
    EXPECT_FALSE(IsWindow(events[0].window));
}

TEST_F(MessageBoxes, ButtonsAnswerWithTheirIds) {
    struct Case {
        UINT type;
        int pressed;
        int expected;
    } cases[] = {{MB_OKCANCEL, IDCANCEL, IDCANCEL}, {MB_YESNO, IDNO, IDNO}, {MB_YESNO, IDYES, IDYES}};
    for (const Case& c : cases) {
        int pressed = c.pressed;
        wce::host::setEventSink([pressed](const wce::host::Event& e) {
            // Only the open event is answered; the closed one must not trigger another tap.
            if (e.kind != wce::host::Event::Kind::MessageBoxOpen) return;
            // Tap the button itself.
            HWND button = GetDlgItem(e.window, pressed);
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        });
        EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Q", c.type), c.expected) << "type " << c.type;
    }
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("MessageBoxW", &error)) << error;
    // No button has the id 0, so it marks failure unambiguously.
    EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Q", MB_OK), 0);
    wce::host::disarmFaults();
}

} // namespace
