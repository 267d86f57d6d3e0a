// Placeholders until the shell lands.
#include "aygshell.h"
#include "shellapi.h"
#include "windows.h"
#include "wce/host.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

extern "C" {
BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
// Fails without reading or writing info, so the caller's hInstApp and hProcess keep their values.
BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
}
namespace wce::host {
// The value is dropped; the launch above fails either way.
void setLaunchResult(bool) {}
} // namespace wce::host
