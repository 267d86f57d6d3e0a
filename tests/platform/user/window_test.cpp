/*
 * Checks the window calls from class registration to the end of the message loop: creation,
 * geometry, visibility, focus, stored values, failures and quitting. A test typically makes a
 * window through the fixture, calls the API and compares return values, the last error and the
 * messages that reached its handler; some expected values come from the conformance data. Where
 * the last error is compared with one from a call that may leave it alone, it is cleared
 * beforehand. Windows handed to the fixture's list are destroyed in its clean-up, which also
 * reports handles still alive. The rectangle helpers at the end need no window and run without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fault/fault.h"
#include "nlohmann/json.hpp"
#include "user_fixture.h"
#include <fstream>

using namespace usertest;

namespace {

class Windows : public UserTest {};

TEST_F(Windows, ClassRegistrationFollowsTheReference) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/user.json");
    auto reference = nlohmann::json::parse(file)["class_registration"];
    WNDCLASSW wc{};
    wc.lpfnWndProc = testProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"SecondClass";
    ASSERT_NE(RegisterClassW(&wc), 0);
    // Cleared so that the error read below must come from the second registration.
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&wc), reference["second_RegisterClassW_same_name"]["ret"].get<int>());
    EXPECT_EQ(GetLastError(), reference["second_RegisterClassW_same_name"]["lasterror"].get<DWORD>());
    // Names are compared without regard to case.
    wc.lpszClassName = u"SECONDCLASS";
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    // The class is found under a third spelling, and the window keeps it in use, which is what
    // makes the next UnregisterClassW fail.
    HWND w =
        CreateWindowExW(0, u"secondclass", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(w, nullptr);
    SetLastError(0);
    EXPECT_EQ(UnregisterClassW(u"SecondClass", instance),
              reference["UnregisterClassW_while_window_exists"]["ret"].get<int>());
    EXPECT_EQ(GetLastError(), reference["UnregisterClassW_while_window_exists"]["lasterror"].get<DWORD>());
    DestroyWindow(w);
    EXPECT_EQ(UnregisterClassW(u"SecondClass", instance),
              reference["UnregisterClassW_after_DestroyWindow"]["ret"].get<int>());
    // Another instance has a class namespace of its own.
    wc.hInstance = reinterpret_cast<HINSTANCE>(0x2000);
    wc.lpszClassName = kClass;
    // The name is the one the fixture registered for its own instance, and it does not collide.
    // This copy has to be removed here, because the clean-up unregisters the class for the
    // fixture's instance alone.
    EXPECT_NE(RegisterClassW(&wc), 0);
    EXPECT_TRUE(UnregisterClassW(kClass, wc.hInstance));
}

TEST_F(Windows, CreateDeliversNcCreateAndCreateWithAValidHandle) {
    std::vector<UINT> seen;
    HWND inside = nullptr;
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        seen.push_back(m);
        if (m == WM_CREATE) {
            inside = w;
            EXPECT_TRUE(IsWindow(w));
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            EXPECT_EQ(cs->lpCreateParams, reinterpret_cast<void*>(0x55));
            EXPECT_EQ(cs->cx, 50);
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    // Called directly because make() passes no creation parameter. The handle therefore has to be
    // added to the fixture's list by hand.
    HWND w = CreateWindowExW(0, kClass, u"title", WS_POPUP, 1, 2, 50, 60, nullptr, nullptr, instance,
                             reinterpret_cast<void*>(0x55));
    windows.push_back(w);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(inside, w);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], UINT(WM_NCCREATE));
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_CREATE)), seen.end());
    WCHAR text[16];
    // The count leaves out the terminating null: "title" gives 5.
    EXPECT_EQ(GetWindowTextW(w, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"title");
}

TEST_F(Windows, CreateAnsweredMinusOneFailsAndDestroysTheWindow) {
    HWND made = nullptr;
    bool destroyed = false;
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CREATE) {
            made = w;
            // The handle is kept before refusing, since the caller gets null and could not
            // otherwise ask whether the window is gone.
            return -1;
        }
        if (m == WM_DESTROY) destroyed = true;
        return DefWindowProcW(w, m, wp, lp);
    };
    EXPECT_EQ(make(WS_POPUP, 0, 0, 10, 10), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(made));
    // The class has no window left.
    EXPECT_TRUE(UnregisterClassW(kClass, instance));
    WNDCLASSW wc{};
    wc.lpfnWndProc = testProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
}

TEST_F(Windows, FailuresAreErrorResultsNotCrashes) {
    HWND stale = make(WS_POPUP, 0, 0, 10, 10);
    // The handle stays in the fixture's list, where the clean-up's IsWindow check passes over it.
    DestroyWindow(stale);
    RECT r;
    SetLastError(0);
    EXPECT_FALSE(GetClientRect(stale, &r));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    // SendMessageW has no separate failure value: a dead window gives 0, which a procedure could
    // also have returned.
    EXPECT_EQ(SendMessageW(stale, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x12345)));
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));

    std::string error;
    // The fault hits the first CreateWindowExW after arming: the first make() fails and the second
    // succeeds. Disarming keeps it from reaching later tests.
    ASSERT_TRUE(wce::host::armFaults("CreateWindowExW:1", &error)) << error;
    EXPECT_EQ(make(WS_POPUP, 0, 0, 10, 10), nullptr);
    EXPECT_NE(make(WS_POPUP, 0, 0, 10, 10), nullptr);
    wce::host::disarmFaults();
}

TEST_F(Windows, SendMessageReturnsTheReceiversResult) {
    handler() = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == 1267) return LRESULT(wp + lp);
        return DefWindowProcW(w, m, wp, lp);
    };
    HWND w = make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SendMessageW(w, 1267, 0x11, 0x22), 0x33);
}

TEST_F(Windows, ChildGeometryIsRelativeToTheParentsClientArea) {
    HWND parent = make(WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 20, 200, 150);
    HWND child = make(WS_CHILD | WS_VISIBLE, 5, 7, 40, 30, parent, 3);
    RECT client, frame;
    GetClientRect(parent, &client);
    // The caption takes 26 of the 150 pixels, leaving a client area 124 high whose own origin is
    // still (0, 0).
    EXPECT_EQ(rectText(client), rectText(RECT{0, 0, 200, 150 - 26})) << "caption is SM_CYCAPTION high";
    GetWindowRect(child, &frame);
    // The parent's client area starts on the screen at (10, 20 + 26) = (10, 46). Adding the
    // child's (5, 7) gives (15, 53), and its size of 40 by 30 gives (55, 83).
    EXPECT_EQ(rectText(frame), rectText(RECT{15, 53, 55, 83}));
    POINT p{1, 1};
    // The point becomes (15 + 1, 53 + 1) = (16, 54) on the screen. Taking off the parent's client
    // origin (10, 46) then gives (6, 8).
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 54);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 8);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), child);
    EXPECT_EQ(GetDlgCtrlID(child), 3);

    std::vector<std::pair<UINT, LPARAM>> got;
    // Installed after creation, so the messages that creating the child sent are not counted.
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (w == child && (m == WM_SIZE || m == WM_MOVE)) got.push_back({m, lp});
        return DefWindowProcW(w, m, wp, lp);
    };
    // Both position and size change, so two messages are due, WM_MOVE before WM_SIZE.
    EXPECT_TRUE(MoveWindow(child, 0, 0, 240, 85, TRUE));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<UINT, LPARAM>{WM_MOVE, MAKELPARAM(0, 0)}));
    EXPECT_EQ(got[1], (std::pair<UINT, LPARAM>{WM_SIZE, MAKELPARAM(240, 85)}));
    RECT update;
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE)) << "a resize invalidates the window";
    got.clear();
    // SWP_NOMOVE makes the zero coordinates irrelevant, so WM_SIZE comes without a WM_MOVE.
    EXPECT_TRUE(SetWindowPos(child, nullptr, 0, 0, 100, 20, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, UINT(WM_SIZE));
}

TEST_F(Windows, ShowEnableAndFocus) {
    HWND w = make(WS_POPUP, 0, 0, 50, 50);
    EXPECT_FALSE(IsWindowVisible(w));
    // ShowWindow returns whether the window was visible before the call, not whether it worked;
    // EnableWindow likewise returns whether it was disabled before.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW)) << "was hidden";
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_SHOWNORMAL)) << "was shown";
    HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, w);
    ShowWindow(w, SW_HIDE);
    // The child keeps its own WS_VISIBLE style, but IsWindowVisible takes the parents into
    // account.
    EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
    ShowWindow(w, SW_SHOW);

    EXPECT_FALSE(EnableWindow(w, FALSE)) << "was enabled";
    EXPECT_FALSE(IsWindowEnabled(w));
    // Disabled windows still get what is sent and posted to them.
    int received = 0;
    handler() = [&](HWND hw, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) ++received;
        return DefWindowProcW(hw, m, wp, lp);
    };
    SendMessageW(w, WM_USER, 0, 0);
    PostMessageW(w, WM_USER, 0, 0);
    pump();
    // One delivery from the send, which runs at once, and one from the post, which waits for
    // pump().
    EXPECT_EQ(received, 2);
    EXPECT_TRUE(EnableWindow(w, TRUE)) << "was disabled";

    // SetFocus returns the previous holder of the focus: none at first, then the child.
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(SetFocus(w), child);
}

TEST_F(Windows, WindowLongsAndText) {
    HWND w = make(WS_POPUP, 0, 0, 50, 50, nullptr, 0, u"Hello World!");
    EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), 77);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), LONG(WS_POPUP));
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_WNDPROC), LONG_PTR(testProc));
    // Zero is also a legitimate stored value, so the last error is what tells a bad index from an
    // empty slot. It must be clear before the call.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(w, 400), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    WCHAR buffer[16];
    // A size of 6 counts the terminating null, so five characters fit. The stored text stays
    // whole, as the length of 12 below shows.
    EXPECT_EQ(GetWindowTextW(w, buffer, 6), 5);
    EXPECT_EQ(std::u16string(buffer), u"Hello");
    EXPECT_EQ(GetWindowTextLengthW(w), 12);
    EXPECT_EQ(GetClassNameW(w, buffer, 16), 14);
    EXPECT_EQ(std::u16string(buffer), kClass);
    EXPECT_EQ(FindWindowW(kClass, u"Hello World!"), w);
}

TEST_F(Windows, QuitEndsTheLoopAndPostsWakeAWaitingGetMessage) {
    HWND w = make(WS_POPUP, 0, 0, 10, 10);
    // The delay gives the main thread time to be waiting in GetMessageW. If it is slower than
    // that, the message is already queued and the result is the same.
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(w, WM_USER + 1, 5, 6);
    });
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.lParam, 6);

    PostMessageW(w, WM_USER + 2, 0, 0);
    PostQuitMessage(3);
    // Posted messages come before WM_QUIT, which comes once.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    // GetMessageW returns FALSE for WM_QUIT, which ends a usual loop, and still fills in the
    // message, with the exit code 3 in wParam.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Windows, SystemMetricsFollowTheScreen) {
    // Width and height are swapped while the dpi stays at 96, so the caption height must not
    // change.
    wce::host::setScreen(320, 240, 96);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 26);
    wce::host::setScreen(240, 320, 96);
}

TEST(Rects, IntersectUnionAndPointTests) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(rectText(out), rectText(RECT{5, 5, 10, 10}));
    RECT far{30, 30, 40, 40};
    // Without an overlap the call returns FALSE and also empties the output, overwriting the
    // earlier intersection.
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(rectText(out), rectText(RECT{0, 0, 20, 20}));
    // The right and bottom edges are outside.
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    // The shift by (2, 3) gives (2, 3, 12, 13); growing by one on each side then gives (1, 2, 13,
    // 14).
    OffsetRect(&a, 2, 3);
    InflateRect(&a, 1, 1);
    EXPECT_EQ(rectText(a), rectText(RECT{1, 2, 13, 14}));
}

} // namespace
