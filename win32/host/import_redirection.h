// Pointing a loaded module's imports at the host's own functions, through its
// import address table.
#pragma once
#include <windows.h>

namespace today::win32 {

// Every import of `function` from `library` (names compared without case) in
// `module` now calls `replacement`. Returns how many table slots changed; 0
// when the module does not import the function.
int redirectImport(HMODULE module, const char* library, const char* function, const void* replacement);

} // namespace today::win32
