// The library entry point and the host's item-initialisation entry (export 240).
#include <new>

#include <todaycmn.h>
#include <windows.h>

#include "calendar_item.h"
#include "data/platform_error.h"
#include "diagnostics/diagnostic_log.h"
#include "plugin_state.h"

namespace {

const WCHAR kClassName[] = TEXT("TolvaneTodayClass");
const WCHAR kWindowName[] = TEXT("TolvaneTodayWnd");
const WCHAR kLogPath[] = TEXT("\\caltoday.log");
constexpr int kItemHeight = 85;
constexpr int kLogoX = 2;
constexpr int kLogoY = 0;

void detach() {
    if (pluginState.item) {
        delete pluginState.item;
        pluginState.item = nullptr;
    }
    if (pluginState.log) {
        closeLog(pluginState.log);
        delete pluginState.log;
        pluginState.log = nullptr;
    }
}

// Without its item or its log the library must not stay loaded: the host
// would send the item window's messages to nothing.
BOOL attach(HINSTANCE instance) {
    pluginState.log = new (std::nothrow) DiagnosticLog;
    if (!pluginState.log) return FALSE;
    openLog(pluginState.log, kLogPath);
    // An item that cannot be made has released what its construction took.
    endsOnOutOfMemory([&] { pluginState.item = new CalendarItem(instance, kClassName, kWindowName); });
    if (!pluginState.item) {
        detach();
        return FALSE;
    }
    pluginState.item->setHeight(kItemHeight);
    pluginState.item->loadLogo(IDI_LOGO, kLogoX, kLogoY);
    pluginState.item->unregisterClass();
    return TRUE;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HANDLE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return attach(static_cast<HINSTANCE>(module));
    case DLL_PROCESS_DETACH:
        detach();
        return TRUE;
    default:
        return TRUE;
    }
}

extern "C" HWND WINAPI InitializeCustomItem(TODAYLISTITEM*, HWND parent) {
    CalendarItem* item = pluginState.item;
    if (!item) return nullptr;
    item->registerClass(itemWindowProc);
    item->createWindow(parent, WS_CHILD | WS_VISIBLE);
    item->show(true);
    return item->window;
}
