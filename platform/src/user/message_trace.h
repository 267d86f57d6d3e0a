// Every message to every window passes deliver(); while a trace is being
// recorded each delivery is appended to it twice, on entry to the window
// procedure and on its return, so tests can compare the sequence of messages,
// and which were sent from inside which, with an expected one.
#pragma once
#include <vector>

#include "windows.h"

namespace wce::user {

struct TracedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted; // came through the queue (GetMessageW/PeekMessageW + DispatchMessageW)
    // False on entry; true when the window procedure has returned result.
    bool returned = false;
    LRESULT result = 0;
};

void startMessageTrace();
// Ends the recording and hands back what was delivered since the start.
std::vector<TracedMessage> stopMessageTrace();

enum class Delivery { Sent, Posted };
// The one dispatch point: records the message and calls the window procedure.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how);

} // namespace wce::user
