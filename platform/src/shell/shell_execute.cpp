// ShellExecuteExW: a launch is reported to the host, which says whether the
// program could be started; nothing runs here.
#include <atomic>

#include "fault/fault.h"
#include "shellapi.h"
#include "wce/host.h"
#include "windows.h"

namespace {
std::atomic<bool> launchSucceeds{true};
}

namespace wce::host {
void setLaunchResult(bool ok) { launchSucceeds = ok; }
} // namespace wce::host

extern "C" {

BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW) || !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool ok = launchSucceeds;
    wce::host::Event launch;
    launch.kind = wce::host::Event::Kind::Launch;
    launch.file = wce::narrow(info->lpFile);
    launch.parameters = info->lpParameters ? wce::narrow(info->lpParameters) : std::string();
    launch.ok = ok;
    wce::host::publish(launch);
    if (!ok) {
        info->hInstApp = HINSTANCE(ULONG_PTR(2));
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    info->hInstApp = HINSTANCE(ULONG_PTR(33));
    info->hProcess = nullptr;
    return TRUE;
}

} // extern "C"
