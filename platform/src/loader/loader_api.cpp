// Placeholder entry points until the loader lands.
#include "windows.h"

extern "C" {
HMODULE WINAPI LoadLibraryW(LPCWSTR) { SetLastError(ERROR_MOD_NOT_FOUND); return nullptr; }
BOOL WINAPI FreeLibrary(HMODULE) { SetLastError(ERROR_INVALID_HANDLE); return FALSE; }
FARPROC WINAPI GetProcAddressW(HMODULE, LPCWSTR) { SetLastError(ERROR_PROC_NOT_FOUND); return nullptr; }
FARPROC WINAPI GetProcAddress(HMODULE, LPCSTR) { SetLastError(ERROR_PROC_NOT_FOUND); return nullptr; }
DWORD WINAPI GetModuleFileNameW(HMODULE, LPWSTR, DWORD) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
}
