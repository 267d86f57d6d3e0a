// Through the platform's own code-page conversion, as a Windows program does.
#include "utf.h"

namespace today {

std::string toUtf8(const WCHAR* text, size_t length) {
    if (!text || length == 0) return {};
    // The first call only measures. With an explicit length no terminator is counted, so size is
    // exactly the bytes the second call writes.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), out.data(), size, nullptr, nullptr);
    return out;
}

std::string toUtf8(const WCHAR* text) { return text ? toUtf8(text, wcslen(text)) : std::string(); }

WideString toUtf16(const std::string& text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    // Zero means the conversion failed, and the caller gets the same empty string as for empty
    // input.
    if (size <= 0) return {};
    WideString out(size_t(size), 0);
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

} // namespace today
