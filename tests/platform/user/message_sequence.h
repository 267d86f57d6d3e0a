// Sequence checks of the messages windows receive. A MessageLog records every
// delivery's entry and return through the platform's one dispatch point; its
// lines show a message sent from inside another's handling indented below it:
//     popup WM_WINDOWPOSCHANGED
//       popup WM_MOVE l=0x0
// An expected line names the window, the message and what it pins down of
// the rest ("posted", "w=0x..", "l=0x..", "-> result"); the actual line must
// carry the same indent, window and message, and agree on what is pinned.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "user/message_trace.h"
#include "windows.h"

namespace usertest {

inline std::string messageName(UINT message) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_SETFONT, "WM_SETFONT"},
        {0x0046, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {0x0085, "WM_NCPAINT"},
        {0x0087, "WM_GETDLGCODE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    };
    auto found = names.find(message);
    if (found != names.end()) return found->second;
    std::ostringstream text;
    text << "0x" << std::hex << message;
    return text.str();
}

inline std::string hex(uintptr_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// One delivery as the log shows it.
struct LoggedMessage {
    int depth = 0;
    std::string window;
    UINT message = 0;
    bool posted = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool returned = false; // the delivery's return was recorded
    LRESULT result = 0;

    std::string line() const {
        std::string text = std::string(size_t(depth) * 2, ' ') + window + " " + messageName(message);
        if (posted) text += " posted";
        text += " w=" + hex(wParam) + " l=" + hex(uintptr_t(lParam));
        if (returned) text += " -> " + std::to_string(long(result));
        return text;
    }
};

class MessageLog {
public:
    MessageLog() { wce::user::startMessageTrace(); }
    ~MessageLog() { wce::user::stopMessageTrace(); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // How the lines name a window; others show as "other".
    void name(HWND window, const std::string& text) { names_[window] = text; }

    // The raw trace since the start or the last take, each delivery's entry
    // and return; the recording goes on.
    std::vector<wce::user::TracedMessage> takeTrace() {
        std::vector<wce::user::TracedMessage> trace = wce::user::stopMessageTrace();
        wce::user::startMessageTrace();
        return trace;
    }

    // The deliveries since the start or the last take, in the order they
    // began, each with its nesting depth and result; with keep, only those
    // it accepts.
    std::vector<LoggedMessage> take(const std::function<bool(const LoggedMessage&)>& keep = {}) {
        std::vector<LoggedMessage> deliveries;
        std::vector<size_t> open;
        for (const auto& event : takeTrace()) {
            if (!event.returned) {
                LoggedMessage logged;
                logged.depth = int(open.size());
                logged.window = nameOf(event.window);
                logged.message = event.message;
                logged.posted = event.posted;
                logged.wParam = event.wParam;
                logged.lParam = event.lParam;
                open.push_back(deliveries.size());
                deliveries.push_back(logged);
            } else if (!open.empty()) {
                LoggedMessage& logged = deliveries[open.back()];
                open.pop_back();
                logged.returned = true;
                logged.result = event.result;
            }
        }
        if (keep) std::erase_if(deliveries, [&](const LoggedMessage& logged) { return !keep(logged); });
        return deliveries;
    }

    std::string nameOf(HWND window) const {
        auto found = names_.find(window);
        return found == names_.end() ? "other" : found->second;
    }

private:
    std::map<HWND, std::string> names_;
};

inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

// Whether an actual line fits an expected one (see the top of the file).
inline bool fits(const std::string& actual, const std::string& expected) {
    auto indentOf = [](const std::string& text) { return text.find_first_not_of(' '); };
    if (indentOf(actual) != indentOf(expected)) return false;
    std::istringstream want(expected), have(actual);
    std::vector<std::string> got;
    for (std::string word; have >> word;)
        got.push_back(word);
    if (got.size() < 2) return false;
    std::string window, message;
    want >> window >> message;
    if (window != got[0] || message != got[1]) return false;
    auto has = [&](const std::string& word) { return std::find(got.begin(), got.end(), word) != got.end(); };
    for (std::string word; want >> word;) {
        if (word == "->") {
            std::string result;
            want >> result;
            auto arrow = std::find(got.begin(), got.end(), "->");
            if (arrow == got.end() || arrow + 1 == got.end() || *(arrow + 1) != result) return false;
        } else if (!has(word)) {
            return false;
        }
    }
    return (std::find(got.begin(), got.end(), "posted") != got.end()) ==
           (expected.find(" posted") != std::string::npos);
}

inline void expectSequence(const std::vector<LoggedMessage>& actual, const std::vector<std::string>& expected,
                           const std::string& what) {
    std::vector<std::string> lines;
    for (const auto& logged : actual)
        lines.push_back(logged.line());
    bool same = lines.size() == expected.size();
    for (size_t i = 0; same && i < lines.size(); ++i)
        same = fits(lines[i], expected[i]);
    EXPECT_TRUE(same) << what << "\nactual:\n" << joinLines(lines) << "expected:\n" << joinLines(expected);
}

} // namespace usertest
