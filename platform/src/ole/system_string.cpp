// System strings: a 4-byte byte count, the characters, a zero terminator.
// The pointer handed out points at the characters. Every live string is
// registered for the live-object report, and only registered strings are
// read or freed, so a stale or foreign pointer is refused instead of
// corrupting the heap.
#include <oleauto.h>
#include <tchar.h>
#include <winbase.h>

#include <cstdlib>
#include <cstring>

#include "fault/fault.h"
#include "ole/string_blocks.h"
#include "wce/host.h"

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);
// Keeps the byte count within its 32-bit prefix.
constexpr UINT kMaxLength = (0xFFFFFFFFu - 2 * kPrefix) / sizeof(OLECHAR);

const char kKind[] = "bstr";

bool isLive(const OLECHAR* text) { return wce::isTracked(text, kKind); }

std::string describe(const OLECHAR* text, UINT length) {
    constexpr UINT kShown = 40;
    std::string shown = wce::narrow(text, length < kShown ? length : kShown);
    return "\"" + shown + (length > kShown ? "...\"" : "\"");
}

// For the live-object report, which asks while the string is live.
std::string describeLive(const void* characters) {
    uint32_t bytes;
    std::memcpy(&bytes, static_cast<const unsigned char*>(characters) - kPrefix, kPrefix);
    return describe(static_cast<const OLECHAR*>(characters), bytes / sizeof(OLECHAR));
}

BSTR allocate(const OLECHAR* text, UINT length) {
    if (length > kMaxLength) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    const size_t bytes = size_t(length) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(wce::ole::takeStringBlock(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    const uint32_t prefix = uint32_t(bytes);
    std::memcpy(block, &prefix, kPrefix);
    auto* characters = reinterpret_cast<OLECHAR*>(block + kPrefix);
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = 0;
    wce::trackObject(characters, kKind, describeLive);
    return characters;
}

uint32_t byteLength(BSTR text) {
    uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text) - kPrefix, kPrefix);
    return prefix;
}

} // namespace

extern "C" {

BSTR WINAPI SysAllocString(const OLECHAR* text) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    if (!text) return nullptr;
    const size_t length = wce::wcslen(text);
    if (length > kMaxLength) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    return allocate(text, UINT(length));
}

BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    return allocate(text, length);
}

void WINAPI SysFreeString(BSTR text) {
    // Nothing can fail here, so an armed fault only counts the call; the
    // string is still freed and no leak appears that the caller did not make.
    (void)WCE_FAULT();
    if (!text) return;
    if (!wce::untrackObject(text, kKind)) return;
    wce::ole::giveStringBlock(reinterpret_cast<unsigned char*>(text) - kPrefix,
                              kPrefix + byteLength(text) + sizeof(OLECHAR));
}

UINT WINAPI SysStringLen(BSTR text) {
    if (WCE_FAULT()) return 0;
    if (!text || !isLive(text)) return 0;
    return byteLength(text) / sizeof(OLECHAR);
}

UINT WINAPI SysStringByteLen(BSTR text) {
    if (WCE_FAULT()) return 0;
    if (!text || !isLive(text)) return 0;
    return byteLength(text);
}

} // extern "C"
