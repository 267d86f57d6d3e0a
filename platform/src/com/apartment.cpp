// CoInitializeEx/CoUninitialize. Each thread counts its own successful
// initialisations; the first fixes the thread's concurrency model, and a
// later call asking for the other model is refused without being counted.
#include "apartment.h"

#include <atomic>

#include "fault/fault.h"
#include "objbase.h"
#include "winbase.h"

namespace wce::com {

namespace {
struct ThreadState {
    unsigned count = 0;
    DWORD model = COINIT_MULTITHREADED;
};
thread_local ThreadState threadState;
std::atomic<unsigned> initialisedThreads{0};
} // namespace

bool threadInitialised() { return threadState.count > 0; }

} // namespace wce::com

using wce::com::threadState;

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return E_OUTOFMEMORY;
    }
    if (reserved) return E_INVALIDARG;
    DWORD model = coInit & COINIT_APARTMENTTHREADED;
    auto& state = threadState;
    if (state.count > 0) {
        if (model != state.model) return RPC_E_CHANGED_MODE;
        ++state.count;
        return S_FALSE;
    }
    state.count = 1;
    state.model = model;
    wce::com::initialisedThreads.fetch_add(1);
    return S_OK;
}

void WINAPI CoUninitialize(void) {
    if (WCE_FAULT()) return;
    auto& state = threadState;
    if (state.count == 0) return;
    if (--state.count > 0) return;
    if (wce::com::initialisedThreads.fetch_sub(1) == 1) wce::com::releaseAllServers();
}
}
