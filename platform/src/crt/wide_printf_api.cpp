// swprintf, vswprintf, _snwprintf and wsprintfW over the shared engine.
#include <tchar.h>
#include <winbase.h>
#include <winuser.h>

#include <cstring>

#include "crt/wide_format.h"
#include "fault/fault.h"

namespace {

// wsprintfW never writes more than this, terminator included.
constexpr size_t kWsprintfLimit = 1024;

void store(WCHAR* buffer, const std::u16string& text, size_t count) {
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
}

} // namespace

namespace wce {

int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args) {
    if (!buffer || !format) return -1;
    const std::u16string text = crt::formatWide(format, args);
    store(buffer, text, text.size());
    buffer[text.size()] = 0;
    return int(text.size());
}

int swprintf(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = vswprintf(buffer, format, args);
    va_end(args);
    return written;
}

// Writes at most count characters. The terminator is added only when there
// is room for it; a text longer than count gives -1.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    if (!format || (!buffer && count)) return -1;
    va_list args;
    va_start(args, format);
    const std::u16string text = crt::formatWide(format, args);
    va_end(args);
    const size_t stored = text.size() < count ? text.size() : count;
    store(buffer, text, stored);
    if (stored < count) buffer[stored] = 0;
    return text.size() > count ? -1 : int(text.size());
}

} // namespace wce

extern "C" int WINAPI wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    if (WCE_FAULT()) {
        if (buffer) buffer[0] = 0;
        return 0;
    }
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    const std::u16string text = wce::crt::formatWide(format, args, {.floatingPoint = false});
    va_end(args);
    const size_t stored = text.size() < kWsprintfLimit - 1 ? text.size() : kWsprintfLimit - 1;
    store(buffer, text, stored);
    buffer[stored] = 0;
    return int(stored);
}
