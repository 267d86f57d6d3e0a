// The return convention the locale functions share: the characters written
// including the terminator; with size 0 the size needed; 0 with
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small.
#pragma once
#include <winbase.h>

#include <cstring>
#include <string>
#include <string_view>

namespace wce::nls {

inline int copyResult(std::u16string_view text, LPWSTR data, int size) {
    const int needed = int(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (!text.empty()) std::memcpy(data, text.data(), sizeof(WCHAR) * text.size());
    data[text.size()] = 0;
    return needed;
}

// A negative size, or a null buffer with a size, is refused before any work.
inline bool badBuffer(LPWSTR data, int size) {
    if (size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

} // namespace wce::nls
