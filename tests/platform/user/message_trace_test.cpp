// The messages of creating a child window and painting it, compared with
// the recording in the conformance data.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "message_sequence.h"
#include "nlohmann/json.hpp"
#include "user/message_trace.h"
#include "user_fixture.h"

using namespace usertest;
using wce::user::TracedMessage;

namespace {

// One delivery in a form that both the trace and the recording can be brought to. An empty
// optional means the value is not known or not to be compared, and show() leaves it out of the
// text.
struct Step {
    std::string wnd;
    UINT msg;
    std::optional<WPARAM> wParam;
    std::optional<LPARAM> lParam;
    std::optional<LRESULT> result;
};

// Gives both the failure output and the text that the final loop compares, so a field left out
// here is a field not compared. The message and its parameters are in hex, and std::dec goes back
// to decimal for the result: a child's WM_PAINT with zero parameters and result 0 reads "child:0xf
// w=0x0 l=0x0 -> 0".
std::string show(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (const Step& s : steps) {
        out << s.wnd << ":0x" << std::hex << s.msg;
        if (s.wParam) out << " w=0x" << *s.wParam;
        if (s.lParam) out << " l=0x" << *s.lParam;
        out << std::dec;
        if (s.result) out << " -> " << *s.result;
        out << "\n";
    }
    return out.str();
}

// The recording's window procedure wrote a message down when DefWindowProcW
// had returned, with its result, except a WM_PAINT whose handler calls
// BeginPaint: that one it wrote down on entry. The trace, which has both the
// entry and the return of every delivery, is put in that order.
void appendInRecordingOrder(const std::vector<TracedMessage>& trace, bool paintBeginsPaint, HWND parent,
                            HWND child, std::vector<Step>* steps) {
    for (const TracedMessage& t : trace) {
        const bool atEntry = t.message == WM_PAINT && paintBeginsPaint;
        // Keeps one of the two records of a delivery: the return when atEntry is false, the entry
        // when it is true.
        if (t.returned == atEntry) continue;
        Step s{t.window == child    ? "child"
               : t.window == parent ? "parent"
                                    : "other",
               t.message,
               t.wParam,
               t.lParam,
               {}};
        // An entry record has no result yet, so the optional stays empty instead of holding a
        // misleading zero.
        if (t.returned) s.result = t.result;
        steps->push_back(s);
    }
}

class MessageTraces : public UserTest, public ::testing::WithParamInterface<int> {};

TEST_P(MessageTraces, ChildCreationAndPaintingMatchTheRecording) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/user.json");
    nlohmann::json all = nlohmann::json::parse(file), recording;
    // If no run has this child height, recording stays null and the assertion below stops the test
    // before anything is indexed.
    for (const auto& run : all["message_traces"])
        if (run["child_height"].get<int>() == GetParam()) recording = run;
    ASSERT_FALSE(recording.is_null());

    HWND parent = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 120);
    pump();
    HWND child = nullptr;
    // The handler reads this flag by reference, so changing it later switches the painting style
    // without installing another handler.
    bool paintCallsBeginPaint = true;
    // The child variable is still null while make() creates the window, so deliveries during
    // creation go straight to DefWindowProcW. After BeginPaint and EndPaint a WM_PAINT goes on to
    // DefWindowProcW as well.
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (w == child && m == WM_PAINT && paintCallsBeginPaint) {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
        }
        return DefWindowProcW(w, m, wp, lp);
    };

    // Made after the parent has been created and pumped, so the parent's own start-up messages are
    // already over.
    MessageLog log;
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
    std::vector<Step> expected, actual;
    // The trace is taken in two parts because the order flag holds for a whole call: this part was
    // painted with BeginPaint, the next by default processing. Both are appended to the same list.
    appendInRecordingOrder(log.takeTrace(), true, parent, child, &actual);
    paintCallsBeginPaint = false;
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    pump();
    appendInRecordingOrder(log.takeTrace(), false, parent, child, &actual);

    const std::regex returned("DefWindowProcW returned (-?[0-9]+)");
    for (const auto& e : recording["trace"]) {
        // Entries of the recording without a message number have nothing to be compared with.
        if (!e.contains("msg")) continue;
        Step s{e["wnd"], e["msg"].get<UINT>(), {}, {}, {}};
        // A parameter with a note beside it is left empty, which takes it out of the comparison;
        // the others are hex text.
        if (!e.contains("wParam_note")) s.wParam = std::stoul(e["wParam"].get<std::string>(), nullptr, 16);
        if (!e.contains("lParam_note")) s.lParam = std::stol(e["lParam"].get<std::string>(), nullptr, 16);
        std::smatch result;
        const std::string note = e.value("note", "");
        if (std::regex_search(note, result, returned)) s.result = std::stol(result[1]);
        expected.push_back(s);
    }
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(actual.size(), expected.size()) << "actual:\n"
                                              << show(actual) << "expected:\n"
                                              << show(expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Step& e = expected[i];
        // Works on a copy, so that blanking what the recording leaves open does not alter the full
        // listing printed on failure.
        Step a = actual[i];
        if (!e.wParam) a.wParam.reset();
        if (!e.lParam) a.lParam.reset();
        if (!e.result) a.result.reset();
        EXPECT_EQ(show({a}), show({e})) << "message " << i << "\nactual:\n"
                                        << show(actual) << "expected:\n"
                                        << show(expected);
    }
}

// The parameter is both the height the child is created with and the key that picks the recorded
// run.
INSTANTIATE_TEST_SUITE_P(ChildHeights, MessageTraces, ::testing::Values(0, 20));

} // namespace
