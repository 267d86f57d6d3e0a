// The items of the calendar folder, or of a restriction of them. A
// restricted collection lists the occurrences that match, recurring
// appointments expanded when IncludeRecurrences was set before Restrict; the
// folder's own collection lists each appointment once, by its first
// occurrence, as an unbounded expansion has no end.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "server/com_object.h"
#include "store/calendar.h"
#include "store/restriction.h"

namespace pim {

class Appointment;

class ItemCollection final : public ComObject<IPOutlookItemCollection> {
public:
    ItemCollection(std::shared_ptr<const Calendar> calendar, ZonePtr device);
    ~ItemCollection() override;

    HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) override;
    HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override;
    HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* include) override;
    HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** items) override;
    HRESULT STDMETHODCALLTYPE get_Count(int* count) override;
    HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) override;

    // An appointment of this collection released for the last time, kept for
    // the next item unless one is kept already.
    void keep(Appointment* released);

private:
    void fill();
    void order(bool byStartAlready);

    std::shared_ptr<const Calendar> calendar_;
    ZonePtr device_;
    std::vector<std::shared_ptr<const Restriction>> restrictions_;
    bool includeRecurrences_ = false;
    bool byEnd_ = false;
    bool descending_ = false;
    bool filled_ = false;
    std::vector<Occurrence> items_;
    std::atomic<Appointment*> kept_{nullptr};
};

} // namespace pim
