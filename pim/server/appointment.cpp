#include "server/appointment.h"

#include "server/method_fault.h"
#include "store/civil_time.h"

namespace pim {

Appointment::Appointment(std::shared_ptr<const Calendar> calendar, const Occurrence& occurrence)
    : ComObject("Appointment", IID_IAppointment), calendar_(std::move(calendar)), occurrence_(occurrence) {}

HRESULT Appointment::get_Start(DATE* start) {
    if (!start) return E_POINTER;
    if (STORE_METHOD_FAULT("IAppointment.get_Start")) return E_FAIL;
    *start = oleDateFromWall(occurrence_.start);
    return S_OK;
}

HRESULT Appointment::get_End(DATE* end) {
    if (!end) return E_POINTER;
    if (STORE_METHOD_FAULT("IAppointment.get_End")) return E_FAIL;
    *end = oleDateFromWall(occurrence_.end);
    return S_OK;
}

HRESULT Appointment::get_Subject(BSTR* subject) {
    if (!subject) return E_POINTER;
    if (STORE_METHOD_FAULT("IAppointment.get_Subject")) return E_FAIL;
    *subject = SysAllocString(occurrence_.subject ? occurrence_.subject->c_str() : u"");
    return *subject ? S_OK : E_OUTOFMEMORY;
}

HRESULT Appointment::get_AllDayEvent(VARIANT_BOOL* allDay) {
    if (!allDay) return E_POINTER;
    if (STORE_METHOD_FAULT("IAppointment.get_AllDayEvent")) return E_FAIL;
    *allDay = occurrence_.allDay ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace pim
