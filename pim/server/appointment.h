// One occurrence handed out by an item collection.
#pragma once
#include <memory>

#include "server/com_object.h"
#include "store/calendar.h"

namespace pim {

class Appointment final : public ComObject<IAppointment> {
public:
    // calendar keeps the subject text alive.
    Appointment(std::shared_ptr<const Calendar> calendar, const Occurrence& occurrence);

    HRESULT STDMETHODCALLTYPE get_Start(DATE* start) override;
    HRESULT STDMETHODCALLTYPE get_End(DATE* end) override;
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) override;
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) override;

private:
    std::shared_ptr<const Calendar> calendar_;
    Occurrence occurrence_;
};

} // namespace pim
