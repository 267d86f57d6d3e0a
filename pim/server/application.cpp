/*
 * Connects the registry's calendar path with the folders a client reads. Logon looks up the path,
 * loads the calendar and picks the device zone; GetDefaultFolder then passes both to a new
 * CalendarFolder, and Logoff drops the application's share of the calendar. Without a successful
 * Logon, GetDefaultFolder returns E_FAIL.
 */
#include "server/application.h"

#include <iostream>

#include "server/calendar_folder.h"
#include "server/calendar_source.h"
#include "server/method_fault.h"
#include "server/store_ids.h"
#include "store/calendar_cache.h"
#include "wce/device_zone.h"

namespace pim {

Application::Application() : ComObject("Application", IID_IPOutlookApp) {}

HRESULT Application::Logon(LONG) {
    if (STORE_METHOD_FAULT("IPOutlookApp.Logon")) return E_FAIL;
    // Dropped first, so a logon that fails leaves no calendar from an earlier one.
    calendar_.reset();
    auto source = calendarSource();
    if (!source) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    LoadResult loaded = loadCalendar(*source);
    if (!loaded.calendar) {
        // The detail goes to stderr only; the caller can tell a missing path from any other load
        // error, which comes back as E_ACCESSDENIED.
        std::cerr << "pimstore: " << loaded.message << "\n";
        return loaded.error == LoadError::NotFound ? HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)
                                                   : E_ACCESSDENIED;
    }
    calendar_ = std::move(loaded.calendar);
    device_ = deviceZone(wce::host::timeZone());
    return S_OK;
}

// Folders and collections already handed out keep the calendar they were
// made from.
HRESULT Application::Logoff() {
    if (STORE_METHOD_FAULT("IPOutlookApp.Logoff")) return E_FAIL;
    calendar_.reset();
    return S_OK;
}

HRESULT Application::get_Version(BSTR* version) {
    if (!version) return E_POINTER;
    if (STORE_METHOD_FAULT("IPOutlookApp.get_Version")) return E_FAIL;
    *version = SysAllocString(u"3.0");
    return *version ? S_OK : E_OUTOFMEMORY;
}

HRESULT Application::GetDefaultFolder(int folder, IFolder** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (STORE_METHOD_FAULT("IPOutlookApp.GetDefaultFolder")) return E_FAIL;
    if (!calendar_) return E_FAIL;
    if (folder != olFolderCalendar) return E_INVALIDARG;
    *result = new CalendarFolder(calendar_, device_);
    return S_OK;
}

} // namespace pim
