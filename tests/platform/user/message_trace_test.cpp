// The messages of creating a child window and painting it, compared with
// the recording in the conformance data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "nlohmann/json.hpp"
#include "user/message_trace.h"
#include "user_fixture.h"

using namespace usertest;
using wce::user::TracedMessage;

namespace {

struct Step {
    std::string wnd;
    UINT msg;
    std::optional<WPARAM> wParam;
    std::optional<LPARAM> lParam;
};

std::string show(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (const Step& s : steps) {
        out << s.wnd << ":0x" << std::hex << s.msg;
        if (s.wParam) out << " w=0x" << *s.wParam;
        if (s.lParam) out << " l=0x" << *s.lParam;
        out << std::dec << "\n";
    }
    return out.str();
}

class MessageTraces : public UserTest, public ::testing::WithParamInterface<int> {};

TEST_P(MessageTraces, ChildCreationAndPaintingMatchTheRecording) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/user.json");
    nlohmann::json all = nlohmann::json::parse(file), recording;
    for (const auto& run : all["message_traces"])
        if (run["child_height"].get<int>() == GetParam()) recording = run;
    ASSERT_FALSE(recording.is_null());

    HWND parent = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 120);
    pump();
    HWND child = nullptr;
    bool paintCallsBeginPaint = true;
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (w == child && m == WM_PAINT && paintCallsBeginPaint) {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
        }
        return DefWindowProcW(w, m, wp, lp);
    };

    wce::user::startMessageTrace();
    child = make(WS_CHILD | WS_VISIBLE, 0, 0, 240, GetParam(), parent, 7);
    pump();
    ShowWindow(child, SW_SHOWNORMAL);
    pump();
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    pump();
    SendMessageW(child, 1267, 0x11, 0x22);
    SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    paintCallsBeginPaint = false;
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    pump();
    std::vector<TracedMessage> traced = wce::user::stopMessageTrace();

    std::vector<Step> expected, actual;
    for (const auto& e : recording["trace"]) {
        if (!e.contains("msg")) continue;
        Step s{e["wnd"], e["msg"].get<UINT>(), {}, {}};
        if (!e.contains("wParam_note")) s.wParam = std::stoul(e["wParam"].get<std::string>(), nullptr, 16);
        if (!e.contains("lParam_note")) s.lParam = std::stol(e["lParam"].get<std::string>(), nullptr, 16);
        expected.push_back(s);
    }
    // The recording logs a message when its handler returns, so the erase
    // that DefWindowProcW(WM_PAINT) causes is listed before that WM_PAINT;
    // our trace records each message as it is delivered, paint first.
    if (expected.size() >= 2 && expected.back().msg == WM_PAINT &&
        expected[expected.size() - 2].msg == WM_ERASEBKGND)
        std::swap(expected.back(), expected[expected.size() - 2]);
    for (const TracedMessage& t : traced) {
        Step s{t.window == child    ? "child"
               : t.window == parent ? "parent"
                                    : "other",
               t.message, t.wParam, t.lParam};
        actual.push_back(s);
    }
    ASSERT_EQ(actual.size(), expected.size()) << "actual:\n"
                                              << show(actual) << "expected:\n"
                                              << show(expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Step& e = expected[i];
        Step a = actual[i];
        if (!e.wParam) a.wParam.reset();
        if (!e.lParam) a.lParam.reset();
        EXPECT_EQ(show({a}), show({e})) << "message " << i << "\nactual:\n"
                                        << show(actual) << "expected:\n"
                                        << show(expected);
    }
}

INSTANTIATE_TEST_SUITE_P(ChildHeights, MessageTraces, ::testing::Values(0, 20));

} // namespace
