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
    // The kept object made the next item, with one reference again; its
    // collection, which calls this, takes the reference on itself that
    // every item holds.
    void reuse(const Occurrence& occurrence) {
        occurrence_ = occurrence;
        // get_Start reads the start next: written again on its own, as the
        // copy above is made with 16-byte writes, and an 8-byte read inside
        // one of those waits for it to reach the cache.
        int64_t start = occurrence.start;
        asm("" : "+r"(start));
        occurrence_.start = start;
        revive();
    }

    ULONG STDMETHODCALLTYPE Release() override;
    // Whether it waits in its collection for the next item.
    bool kept() const { return released(); }

    HRESULT STDMETHODCALLTYPE get_Start(DATE* start) override;
    HRESULT STDMETHODCALLTYPE get_End(DATE* end) override;
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) override;
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) override;

private:
    // get_Start's way when a fault is armed; caller is get_Start's.
    [[gnu::noinline]] HRESULT startTheLongWay(DATE* start, const void* caller);

    ItemCollection* home_;
    Occurrence occurrence_;
};

} // namespace pim
