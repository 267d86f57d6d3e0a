// Fault injection: any platform call can be made to fail, every time or only
// its Nth time after arming. Each entry point asks shouldFail with its own
// Windows name before doing anything.
#pragma once

namespace wce::fault {
// caller is the return address of the entry point: when the host asked that
// only modules' calls count, calls from the program itself and from inside
// the platform are neither counted nor failed.
bool shouldFail(const char* name, const void* caller = nullptr);
} // namespace wce::fault

// In an entry point: if (WCE_FAULT("CreateWindowExW")) { SetLastError(...); return nullptr; }
#define WCE_FAULT(name) (::wce::fault::shouldFail(name, __builtin_return_address(0)))
