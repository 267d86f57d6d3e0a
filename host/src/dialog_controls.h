// What the host reports about an open dialog: its controls, read through the
// window manager as any other program could.
#pragma once
#include <string>
#include <vector>

#include "event_writer.h"
#include "windows.h"

namespace today {

std::string windowText(HWND window);
// The deepest child of top with WS_VISIBLE under the screen point, or top itself.
HWND windowAt(HWND top, POINT screenPoint);
// Child windows in z order, each with its id, kind, text and check state.
std::vector<ControlInfo> dialogControls(HWND dialog);

} // namespace today
