// Fault injection: any platform call can be made to fail, every time or only
// its Nth time after arming. Each entry point asks before doing anything,
// under its own Windows name, which the check takes from the function itself.
#pragma once
#include <string_view>

#include "wce/diagnostics.h"

namespace wce::fault {

// caller is the return address of the entry point: when the host asked that
// only modules' calls count, calls from the program itself and from inside
// the platform are neither counted nor failed.
bool shouldFail(const char* name, const void* caller = nullptr);

// The Windows functions the platform's headers declare: the names that
// --fail accepts.
inline constexpr const char* kPlatformCalls[] = {
#include "platform_calls.inc"
};

consteval bool declaredCall(std::string_view name) {
    for (std::string_view call : kPlatformCalls)
        if (call == name) return true;
    return false;
}

template <bool Declared> constexpr void requireDeclaredCall() {
    static_assert(Declared,
                  "WCE_FAULT() belongs at the top of a Windows function that platform/include declares");
}

} // namespace wce::fault

// At the start of an entry point:
//     if (WCE_FAULT()) { SetLastError(...); return nullptr; }
// The fault is named after the enclosing function, and the build fails where
// that is no function that the headers declare (a helper, a lambda).
#define WCE_FAULT()                                                                                          \
    (::wce::fault::requireDeclaredCall<::wce::fault::declaredCall(__builtin_FUNCTION())>(),                  \
     ::wce::host::anyFaultArmedNow() &&                                                                      \
         ::wce::fault::shouldFail(__builtin_FUNCTION(), __builtin_return_address(0)))

// Entry points called thousands of times in a row ask in two steps:
// anyFaultArmedNow() inline, and only then, along a way of their own that is
// handed the entry point's return address, WCE_FAULT's question under the
// entry point's name (a declared one, as WCE_FAULT requires). Their usual way
// then makes no call and keeps nothing to restore.
#define WCE_FAULT_OF(name, caller)                                                                           \
    (::wce::fault::requireDeclaredCall<::wce::fault::declaredCall(name)>(),                                  \
     ::wce::host::anyFaultArmedNow() && ::wce::fault::shouldFail(name, caller))
