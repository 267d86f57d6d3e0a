#include "server/appointment.h"

#include "server/item_collection.h"
#include "server/method_fault.h"

namespace pim {

namespace {
// The live-object report tells the one its collection keeps from those
// still held.
std::string describe(const void* object) {
    auto* appointment = static_cast<const Appointment*>(static_cast<const ComObject<IAppointment>*>(object));
    return appointment->kept() ? "Appointment, released, kept by its collection for the next item"
                               : "Appointment";
}
} // namespace

Appointment::Appointment(ItemCollection* home, const Occurrence& occurrence)
    : ComObject(describe, IID_IAppointment), home_(home), occurrence_(occurrence) {
    home_->AddRef();
}

ULONG Appointment::Release() {
    const ULONG left = dropReference();
    if (left != 0) return left;
    // Once kept, this object may be handed out again on another thread, and
    // the last reference on home may delete it: neither is touched after.
    return home_->takeBack(this);
}

HRESULT Appointment::get_Start(DATE* start) {
    if (!start) return E_POINTER;
    if (wce::host::anyFaultArmedNow()) [[unlikely]]
        return startTheLongWay(start, __builtin_return_address(0));
    *start = occurrence_.startDate();
    return S_OK;
}

HRESULT Appointment::startTheLongWay(DATE* start, const void* caller) {
    if (STORE_METHOD_FAULT_FROM("IAppointment.get_Start", caller)) return E_FAIL;
    *start = occurrence_.startDate();
    return S_OK;
}

HRESULT Appointment::get_End(DATE* end) {
    if (!end) return E_POINTER;
    if (STORE_METHOD_FAULT("IAppointment.get_End")) return E_FAIL;
    *end = occurrence_.endDate();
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
