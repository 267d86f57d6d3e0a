// Fault injection: any platform call can be made to fail, every time or only
// its Nth time after arming. Each entry point asks shouldFail with its own
// Windows name before doing anything.
#pragma once

namespace wce::fault {
bool shouldFail(const char* name);
} // namespace wce::fault

// In an entry point: if (WCE_FAULT("CreateWindowExW")) { SetLastError(...); return nullptr; }
#define WCE_FAULT(name) (::wce::fault::shouldFail(name))
