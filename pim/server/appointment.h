// One occurrence handed out by an item collection. A reload reads thousands
// of them, one after another, so the collection keeps the last one released
// and hands it out again as the next item: it is made once and deleted with
// its collection, which each appointment keeps alive (and with it the
// calendar that holds the subject text).
#pragma once
#include <string>

#include "server/com_object.h"
#include "store/occurrence.h"

namespace pim {

class ItemCollection;

class Appointment final : public ComObject<IAppointment> {
public:
    // With one reference, and one on home.
    Appointment(ItemCollection* home, const Occurrence& occurrence);
    // The kept object made the next item: one reference again, and one on home.
    void reuse(const Occurrence& occurrence);

    ULONG STDMETHODCALLTYPE Release() override;
    // Whether it waits in its collection for the next item.
    bool kept() const { return released(); }

    HRESULT STDMETHODCALLTYPE get_Start(DATE* start) override;
    HRESULT STDMETHODCALLTYPE get_End(DATE* end) override;
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) override;
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) override;

private:
    ItemCollection* home_;
    Occurrence occurrence_;
};

} // namespace pim
