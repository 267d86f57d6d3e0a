#include <cstdlib>

#include "fault/fault.h"
#include "objbase.h"
#include "winbase.h"

extern "C" {

// A request for zero bytes still gives a distinct block that can be freed.
LPVOID WINAPI CoTaskMemAlloc(SIZE_T size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void WINAPI CoTaskMemFree(LPVOID memory) {
    if (WCE_FAULT()) return;
    std::free(memory);
}
}
