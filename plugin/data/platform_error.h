// The exception that carries a platform result code, raised when a text
// cannot be allocated.
#pragma once
#include <windows.h>

struct PlatformError {
    HRESULT code;
};

[[noreturn]] inline void raiseOutOfMemory() { throw PlatformError{E_OUTOFMEMORY}; }
