// The calendar folder of a logged-on application.
#pragma once
#include <memory>

#include "server/com_object.h"
#include "store/calendar.h"

namespace pim {

class CalendarFolder final : public ComObject<IFolder> {
public:
    CalendarFolder(std::shared_ptr<const Calendar> calendar, ZonePtr device);

    HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) override;
    HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* type) override;

private:
    // A share of the calendar, not a borrowed pointer: it stays valid when a later Logon loads
    // another, and get_Items passes it on to each collection.
    std::shared_ptr<const Calendar> calendar_;
    ZonePtr device_;
};

} // namespace pim
