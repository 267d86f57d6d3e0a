// The posted-message queue. Windows belong to the thread that runs the
// message loop; other threads may only post, and a post wakes a GetMessageW
// that is waiting for work. Taking the next message ends the handling of
// the last one: the registry changes it made are saved then, together, and
// the file writes it made go into their files.
#include <condition_variable>
#include <deque>
#include <mutex>

#include "fault/fault.h"
#include "file/write_behind.h"
#include "message_trace.h"
#include "paint_state.h"
#include "reg/message_boundary.h"
#include "window.h"

namespace wce::user {
namespace {
// One queue serves the whole process, and the mutex guards all the other data here. Quitting is a
// flag and not a queued message, which lets takeMessage hold WM_QUIT back until no matching posted
// message is left.
struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
};
Queue& queue() {
    // Never deleted, so a thread that still posts while static objects are being destroyed finds a
    // live queue.
    static auto* q = new Queue;
    return *q;
}

void endOfMessage() {
    wce::file::writeOutBetweenMessages();
    wce::reg::saveChangesBetweenMessages();
}

// The window must match exactly, so messages for its children do not pass the filter. A range of 0
// to 0 means no range at all.
bool matches(const MSG& m, HWND window, UINT low, UINT high) {
    if (window && m.hwnd != window) return false;
    if (low == 0 && high == 0) return true;
    return m.message >= low && m.message <= high;
}

// One attempt to take a message: posted first, then WM_QUIT, then paint.
bool takeMessage(MSG* out, HWND window, UINT low, UINT high, bool remove,
                 std::unique_lock<std::mutex>& lock) {
    // The lock must be held on entry and is held again on return, but the paint step gives it up
    // in between, so nothing read from the queue before that step may be relied on after it.
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matches(*it, window, low, high)) continue;
        *out = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    // WM_QUIT obeys the message range but not the window filter. With a range of WM_PAINT to
    // WM_PAINT it is passed over and the flag stays set for a later call.
    if (q.quit && (low == 0 && high == 0 ? true : (WM_QUIT >= low && WM_QUIT <= high))) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, 0, {0, 0}};
        if (remove) q.quit = false;
        return true;
    }
    if (low == 0 && high == 0 ? true : (WM_PAINT >= low && WM_PAINT <= high)) {
        lock.unlock();
        HWND paint = windowNeedingPaint(window);
        lock.lock();
        // The paint message is made up on the spot and nothing is removed, whatever `remove` says.
        // It comes back until BeginPaint or ValidateRect clears the window's hasUpdate.
        if (paint) {
            *out = MSG{paint, WM_PAINT, 0, 0, 0, {0, 0}};
            return true;
        }
    }
    return false;
}
} // namespace

// Carries no message itself: a waiting GetMessageW wakes and runs takeMessage again, which then
// finds the window that invalidate has marked.
void wakeMessageLoop() { queue().ready.notify_all(); }

} // namespace wce::user

using namespace wce::user;

extern "C" {

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // A null window is allowed. Such a message reaches the message loop with a null hwnd, and
    // DispatchMessageW drops it.
    if (window && !checkWindow(window)) return FALSE;
    {
        std::lock_guard lock(queue().mutex);
        queue().posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}});
    }
    queue().ready.notify_all();
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    if (WCE_FAULT()) return;
    {
        std::lock_guard lock(queue().mutex);
        queue().quit = true;
        // A second call before WM_QUIT has been taken replaces the exit code, and still only one
        // WM_QUIT is delivered.
        queue().quitCode = exitCode;
    }
    queue().ready.notify_all();
}

BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    if (!msg || (window && !checkWindow(window))) {
        if (!msg) SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    endOfMessage();
    std::unique_lock lock(queue().mutex);
    for (;;) {
        if (takeMessage(msg, window, filterMin, filterMax, true, lock)) return msg->message != WM_QUIT;
        // Nothing at all: sleep until another thread posts. Paint state only
        // changes on this thread, so nothing can become paintable meanwhile.
        queue().ready.wait(lock);
    }
}

BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (WCE_FAULT()) return FALSE;
    if (!msg) return FALSE;
    if (removeMsg & PM_REMOVE) endOfMessage();
    std::unique_lock lock(queue().mutex);
    return takeMessage(msg, window, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0, lock);
}

// Posts a WM_CHAR for digits, letters, space and a few control keys; the key code 'A' (0x41) gives
// 'a' (0x61). The character goes to the back of the queue, behind messages already posted. TRUE is
// returned for every valid WM_KEYDOWN, even when no character results.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (WCE_FAULT()) return FALSE;
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    WPARAM key = msg->wParam;
    WCHAR ch = 0;
    if ((key >= '0' && key <= '9') || key == ' ' || key == 0x08 || key == 0x09 || key == 0x0D || key == 0x1B)
        ch = WCHAR(key);
    else if (key >= 'A' && key <= 'Z')
        ch = WCHAR(key - 'A' + 'a');
    if (ch) PostMessageW(msg->hwnd, WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
    if (WCE_FAULT()) return 0;
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!msg->hwnd) return 0;
    WindowObject* w = checkWindow(msg->hwnd);
    if (!w) return 0;
    LRESULT result = deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, Delivery::Posted);
    // A window that ignored WM_PAINT would be asked again forever; Windows
    // leaves that to the application, and so do we.
    return result;
}

// Runs the window procedure on the calling thread before returning, past the queue and ahead of
// anything posted.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WCE_FAULT()) return 0;
    if (!checkWindow(window)) return 0;
    return deliver(window, message, wParam, lParam, Delivery::Sent);
}

// Calls the procedure directly and not through deliver, so a subclass procedure that passes a
// message on adds no second pair of records to the trace.
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WCE_FAULT()) return 0;
    if (!proc) return 0;
    return proc(window, message, wParam, lParam);
}

} // extern "C"
