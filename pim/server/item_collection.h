// The items of the calendar folder, or of a restriction of them. A
// restricted collection lists the occurrences that match, recurring
// appointments expanded when IncludeRecurrences was set before Restrict; the
// folder's own collection lists each appointment once, by its first
// occurrence, as an unbounded expansion has no end.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "server/com_object.h"
#include "store/calendar.h"
#include "store/occurrence_list.h"
#include "store/occurrence_stream.h"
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

    // An appointment of this collection released for the last time: kept
    // for the next item unless one is kept already, and the reference it
    // held on this collection given up. Its Release's answer, 0.
    ULONG takeBack(Appointment* released) {
        Appointment* none = nullptr;
        if (!kept_.compare_exchange_strong(none, released, std::memory_order_release,
                                           std::memory_order_relaxed)) [[unlikely]]
            return discardThenRelease(released);
        if (dropReference() != 0) [[likely]]
            return 0;
        return destroy();
    }

private:
    // A restriction holding more occurrences than this is read from a
    // stream of them rather than held.
    static constexpr size_t kMostHeld = 200'000;

    // The key items_ is known to be in ascending order of, with ties in
    // the store's order; None when it is not known.
    enum class Key { None, Start, End };

    void fill();
    // Into the order Sort asked for.
    void order();
    // held_ and heldCount_ from items_ as they are now.
    void showHeld();
    // How many items the collection holds; a stream is counted through.
    size_t count();
    // The streamed item at a place from 1, or null past the last; under
    // streamMutex_.
    const Occurrence* streamedAt(size_t index);
    // Item's way when a fault is armed, the collection is not filled yet or
    // its items are streamed; caller is Item's.
    [[gnu::noinline]] HRESULT itemTheLongWay(int index, IDispatch** item, const void* caller);
    // The kept appointment made the item, or a new one.
    [[gnu::always_inline]] HRESULT handOut(const Occurrence& occurrence, IDispatch** item);
    [[gnu::noinline]] HRESULT handOutNew(const Occurrence& occurrence, IDispatch** item);
    // takeBack's rare ways, apart so that its usual one makes no call: an
    // appointment released while another is kept, and the last reference.
    [[gnu::noinline]] ULONG discardThenRelease(Appointment* spare);
    [[gnu::noinline]] ULONG destroy();

    std::shared_ptr<const Calendar> calendar_;
    ZonePtr device_;
    std::vector<std::shared_ptr<const Restriction>> restrictions_;
    bool includeRecurrences_ = false;
    bool byEnd_ = false;
    bool descending_ = false;
    bool filled_ = false;
    OccurrenceList items_;
    Key ascending_ = Key::None;
    // Instead of items_ for a range of too many: read forwards, items at
    // and before the last read are read again from the start.
    std::unique_ptr<OccurrenceStream> stream_;
    Occurrence streamed_{};
    size_t streamedIndex_ = 0; // of streamed_, 0 before the first
    int64_t streamFrom_ = 0, streamTo_ = 0;
    std::optional<size_t> streamCount_; // once counted
    std::mutex streamMutex_;
    std::atomic<Appointment*> kept_{nullptr};
    // The held items as Item reads them, from items_ once the collection
    // is filled and in its order; none before, and none while it streams.
    // Set again by whatever changes them.
    const Occurrence* held_ = nullptr;
    size_t heldCount_ = 0;
};

} // namespace pim
