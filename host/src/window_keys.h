// The keys of today-host's window, described once for --help, the manual
// page and host/README.md.
#pragma once
#include <span>
#include <string>

namespace today {

struct WindowKeySpec {
    const char* key; // as the keyboard labels it: "F6", "Shift+PageDown"
    const char* help;
};

std::span<const WindowKeySpec> windowKeyTable();
// One key a line, as --help lists them.
std::string windowKeyHelpText();

} // namespace today
