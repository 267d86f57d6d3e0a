// Loads the desktop window's module (desktop_window.h) on first use.
#pragma once
#include <memory>
#include <string>

#include "desktop_window.h"

namespace today {

// The window of the module in directory, made once and kept; null with a
// message saying what is missing when the module cannot be loaded.
DesktopWindow* desktopWindow(const std::string& directory, std::string* error);

} // namespace today
