// The keyboard state the thread's key messages are read against. The device
// has no keyboard of its own here: whoever delivers the keys (the host, a
// test) says which are held with SetKeyboardState.
#include <algorithm>
#include <array>

#include "fault/fault.h"
#include "windows.h"

namespace {
std::array<BYTE, 256>& keys() {
    thread_local std::array<BYTE, 256> state{};
    return state;
}
} // namespace

extern "C" {

SHORT WINAPI GetKeyState(int virtualKey) {
    if (WCE_FAULT()) return 0;
    if (virtualKey < 0 || virtualKey > 255) return 0;
    BYTE state = keys()[size_t(virtualKey)];
    // Bit 15 is "down", bit 0 the toggle, as Windows packs them.
    return SHORT(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

BOOL WINAPI GetKeyboardState(PBYTE state) {
    if (WCE_FAULT()) return FALSE;
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::copy(keys().begin(), keys().end(), state);
    return TRUE;
}

BOOL WINAPI SetKeyboardState(LPBYTE state) {
    if (WCE_FAULT()) return FALSE;
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::copy_n(state, keys().size(), keys().begin());
    return TRUE;
}

} // extern "C"
