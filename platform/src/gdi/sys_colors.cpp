// System colours and their permanent brushes.
#include <mutex>

#include "fault/fault.h"
#include "objects.h"
#include "winbase.h"
#include "winerror.h"
#include "winuser.h"

namespace wce::gdi {

namespace {

// COLORREF values by index, COLOR_SCROLLBAR (0) to 30. Indexes 25 and 26 are
// Windows CE's COLOR_STATIC and COLOR_STATICTEXT (a static control's
// background and text: white and black), where the desktop has others.
constexpr COLORREF kColours[] = {
    0xFFFFFF, 0x956F25, 0xFA9632, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x9E9E9E, 0x000000,
    0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xFA9630, 0xFFFFFF, 0xF5F5F5,
    0xA6A6A6, 0xA6A6A6, 0x000000, 0xC8C8C8, 0xFFFFFF, 0x6A6A6A, 0xE3E3E3, 0x000000,
    0xFFFFFF, 0xFFFFFF, 0x000000, 0xFA9632, 0x808080, 0xFA9630, 0xFFFFFF,
};
constexpr int kCount = int(sizeof kColours / sizeof kColours[0]);

// Windows CE names system colours with or without SYS_COLOR_INDEX_FLAG.
int indexOf(int index) { return index & ~SYS_COLOR_INDEX_FLAG; }

} // namespace

HBRUSH sysColorBrush(int index) {
    index = indexOf(index);
    if (index < 0 || index >= kCount) return nullptr;
    static std::mutex mutex;
    static HBRUSH brushes[kCount] = {};
    std::lock_guard lock(mutex);
    if (!brushes[index]) {
        auto brush = std::make_unique<BrushObject>();
        brush->colour = kColours[index];
        brush->permanent = true;
        brushes[index] = static_cast<HBRUSH>(HandleTable::instance().add(std::move(brush)));
    }
    return brushes[index];
}

} // namespace wce::gdi

extern "C" {

// Unknown indexes give 0 and leave the last error alone, as Windows does.
DWORD WINAPI GetSysColor(int index) {
    if (WCE_FAULT()) return 0;
    int i = wce::gdi::indexOf(index);
    return i >= 0 && i < wce::gdi::kCount ? wce::gdi::kColours[i] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return wce::gdi::sysColorBrush(index);
}

} // extern "C"
