// LocalAlloc and LocalFree for fixed blocks. The handle is the block's
// address, as with LMEM_FIXED on Windows; only blocks this platform handed
// out are freed, so a stale or foreign pointer is an error result.
#include <winbase.h>

#include <cstdlib>
#include <string>

#include "fault/fault.h"
#include "wce/host.h"

namespace {

// Every live block is registered under this kind, which also tells this
// platform's blocks from stray pointers.
const char kKind[] = "local memory";

} // namespace

extern "C" {

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Movable blocks would need LocalLock, which nothing here uses.
    if (flags & ~UINT(LMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* block =
        (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    wce::trackObject(block, kKind, std::to_string(bytes) + " bytes");
    return block;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    if (!memory) return nullptr;
    if (!wce::untrackObject(memory, kKind)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    std::free(memory);
    return nullptr;
}

} // extern "C"
