// Pictures of the screen or of one window, taken through a window DC.
#pragma once
#include <string>

#include "png_writer.h"
#include "windows.h"

namespace today {

// Copies width x height pixels from the top-left of window's DC (null: the
// whole screen). False with a message naming the failed call.
bool captureWindow(HWND window, int width, int height, Picture* picture, std::string* error);

} // namespace today
