// The exception that carries a platform result code, raised when a text
// cannot be allocated.
#pragma once
#include <new>

#include <windows.h>

struct PlatformError {
    HRESULT code;
};

[[noreturn]] inline void raiseOutOfMemory() { throw PlatformError{E_OUTOFMEMORY}; }

// Runs step; running out of memory on the way (a text that could not be made,
// an entry that could not be copied) ends the step there, after the scopes it
// left have released what they held. Returns whether the step ran to its end.
template <class Step> bool endsOnOutOfMemory(Step&& step) {
    try {
        step();
        return true;
    } catch (const PlatformError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
