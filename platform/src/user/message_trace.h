// Every message to every window passes deliver(); while a trace is being
// recorded each delivery is appended to it, so tests can compare the
// sequence of messages with an expected one.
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
};

void startMessageTrace();
// Ends the recording and hands back what was delivered since the start.
std::vector<TracedMessage> stopMessageTrace();

enum class Delivery { Sent, Posted };
// The one dispatch point: records the message and calls the window procedure.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how);

} // namespace wce::user
