/*
 * Calls window procedures for sent and dispatched messages and, while a recording is on, appends a
 * record before and after each call to one shared list. The mutex is held only while that list is
 * touched, so a procedure may send further messages, whose records then fall between the outer
 * pair.
 */
#include "message_trace.h"

#include <mutex>

#include "window.h"

namespace wce::user {

namespace {
struct Recorder {
    std::mutex mutex;
    bool on = false;
    std::vector<TracedMessage> messages;
};
Recorder& recorder() {
    static auto* r = new Recorder;
    return *r;
}
void record(const TracedMessage& message) {
    std::lock_guard lock(recorder().mutex);
    if (recorder().on) recorder().messages.push_back(message);
}
} // namespace

void startMessageTrace() {
    std::lock_guard lock(recorder().mutex);
    recorder().on = true;
    recorder().messages.clear();
}

std::vector<TracedMessage> stopMessageTrace() {
    std::lock_guard lock(recorder().mutex);
    recorder().on = false;
    return std::move(recorder().messages);
}

LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how) {
    WindowObject* w = checkWindow(window);
    if (!w) return 0;
    const bool posted = how == Delivery::Posted;
    record({window, message, wParam, lParam, posted});
    WNDPROC proc = w->proc;
    const LRESULT result =
        proc ? proc(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    // Uses the saved arguments and not w, since the procedure may have destroyed the window.
    record({window, message, wParam, lParam, posted, true, result});
    return result;
}

} // namespace wce::user
