// UTF-8 on the host's side (command line, script, JSON), UTF-16 on the
// Windows side.
#pragma once
#include <string>

#include "windows.h"

namespace today {

// WCHAR is a 16-bit code unit on every build: wchar_t on Windows, char16_t here.
using WideString = std::basic_string<WCHAR>;

std::string toUtf8(const WCHAR* text, size_t length);
std::string toUtf8(const WCHAR* text);
WideString toUtf16(const std::string& text);
// ASCII letters in lower case, other bytes as they are.
std::string asciiLower(std::string text);

} // namespace today
