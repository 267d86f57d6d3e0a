/*
 * Hands out item collections over the calendar and zone it was made with.
 */
#include "server/calendar_folder.h"

#include "server/item_collection.h"
#include "server/method_fault.h"
#include "server/store_ids.h"

namespace pim {

namespace {
constexpr int kAppointmentItem = 1;
}

CalendarFolder::CalendarFolder(std::shared_ptr<const Calendar> calendar, ZonePtr device)
    : ComObject("CalendarFolder", IID_StoreFolder), calendar_(std::move(calendar)),
      device_(std::move(device)) {}

// Each call makes a fresh collection, unsorted and unrestricted, so sorting one leaves the others
// alone. Its first reference belongs to the caller, who must release it.
HRESULT CalendarFolder::get_Items(IPOutlookItemCollection** items) {
    if (!items) return E_POINTER;
    if (STORE_METHOD_FAULT("IFolder.get_Items")) {
        *items = nullptr;
        return E_FAIL;
    }
    *items = new ItemCollection(calendar_, device_);
    return S_OK;
}

HRESULT CalendarFolder::get_DefaultItemType(int* type) {
    if (!type) return E_POINTER;
    if (STORE_METHOD_FAULT("IFolder.get_DefaultItemType")) return E_FAIL;
    *type = kAppointmentItem;
    return S_OK;
}

} // namespace pim
