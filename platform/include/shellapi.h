// Program launch. On this platform a launch is reported to the host, which
// decides whether anything runs; the caller cannot tell the difference.
#pragma once
#include "windef.h"
#include "winreg.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

typedef struct _SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
} SHELLEXECUTEINFOW, *LPSHELLEXECUTEINFOW;
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOW LPSHELLEXECUTEINFO;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "launch record is 60 bytes on 32-bit targets");
#endif

#ifdef __cplusplus
extern "C" {
#endif
// cbSize must be sizeof(SHELLEXECUTEINFOW); FALSE with ERROR_INVALID_PARAMETER otherwise.
BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info);
#ifdef __cplusplus
}
#endif
#define ShellExecuteEx ShellExecuteExW
