// Placeholder entry points until the resource loader lands.
#include "windows.h"

extern "C" {
// Fails for any arguments, so a caller that checks this handle never reaches the calls below.
HRSRC WINAPI FindResourceW(HMODULE, LPCWSTR, LPCWSTR) { SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr; }
HGLOBAL WINAPI LoadResource(HMODULE, HRSRC) { SetLastError(ERROR_INVALID_HANDLE); return nullptr; }
// Unlike its neighbours it leaves the last error as it was.
LPVOID WINAPI LockResource(HGLOBAL) { return nullptr; }
// Zero is the failure value here, with the last error set beside it.
DWORD WINAPI SizeofResource(HMODULE, HRSRC) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
HICON WINAPI LoadIconW(HINSTANCE, LPCWSTR) { SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr; }
HANDLE WINAPI LoadImageW(HINSTANCE, LPCWSTR, UINT, int, int, UINT) { SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr; }
HBITMAP WINAPI LoadBitmapW(HINSTANCE, LPCWSTR) { SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr; }
}
