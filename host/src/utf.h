// UTF-8 on the host's side (command line, script, JSON), UTF-16 on the
// Windows side.
#pragma once
#include <string>

#include "windows.h"

namespace today {

std::string toUtf8(const WCHAR* text, size_t length);
std::string toUtf8(const WCHAR* text);
std::u16string toUtf16(const std::string& text);

} // namespace today
