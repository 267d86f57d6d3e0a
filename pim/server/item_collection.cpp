/*
 * Serves a folder's appointments to callers by place, with sorting, filtering and counting. fill
 * asks the calendar for the occurrences the restrictions allow and leaves them in items_ or, when
 * a plain range of starts holds too many, behind a stream; order then applies what Sort chose.
 * showHeld offers the list to Item through held_ and heldCount_, so it must follow changes to
 * items_. Appointments go out through handOut and come back through takeBack, which keeps one in
 * kept_ for the next item.
 */
#include "server/item_collection.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "server/appointment.h"
#include "server/method_fault.h"
#include "server/property_text.h"
#include "server/store_ids.h"
#include "wce/diagnostics.h"

namespace pim {

ItemCollection::ItemCollection(std::shared_ptr<const Calendar> calendar, ZonePtr device)
    : ComObject("ItemCollection", IID_StoreItems), calendar_(std::move(calendar)),
      device_(std::move(device)) {}

// A kept appointment has already given up its reference on this collection in takeBack, so the two
// do not keep each other alive.
ItemCollection::~ItemCollection() { delete kept_.load(std::memory_order_acquire); }

HRESULT ItemCollection::Sort(BSTR property, VARIANT_BOOL descending) {
    if (STORE_METHOD_FAULT("IPOutlookItemCollection.Sort")) return E_FAIL;
    const std::u16string_view text = textOf(property);
    if (sameProperty(text, u"[START]"))
        byEnd_ = false;
    else if (sameProperty(text, u"[END]"))
        byEnd_ = true;
    else
        return E_INVALIDARG;
    descending_ = descending != VARIANT_FALSE;
    // A collection not filled yet only notes the order; fill applies it at its end.
    if (filled_) order();
    return S_OK;
}

HRESULT ItemCollection::put_IncludeRecurrences(VARIANT_BOOL include) {
    if (STORE_METHOD_FAULT("IPOutlookItemCollection.put_IncludeRecurrences")) return E_FAIL;
    includeRecurrences_ = include != VARIANT_FALSE;
    // filled_ goes down before showHeld reads it: heldCount_ becomes 0, which sends the next Item
    // the long way, where the items are fetched again under the new setting.
    filled_ = false;
    showHeld();
    return S_OK;
}

HRESULT ItemCollection::get_IncludeRecurrences(VARIANT_BOOL* include) {
    if (!include) return E_POINTER;
    if (STORE_METHOD_FAULT("IPOutlookItemCollection.get_IncludeRecurrences")) return E_FAIL;
    *include = includeRecurrences_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ItemCollection::Restrict(BSTR restriction, IPOutlookItemCollection** items) {
    if (!items) return E_POINTER;
    *items = nullptr;
    if (STORE_METHOD_FAULT("IPOutlookItemCollection.Restrict")) return E_FAIL;
    Restriction::Failure failure = Restriction::Failure::None;
    auto parsed = Restriction::parse(textOf(restriction), &failure);
    if (!parsed) return failure == Restriction::Failure::BadDate ? DISP_E_TYPEMISMATCH : E_INVALIDARG;

    auto* restricted = new ItemCollection(calendar_, device_);
    restricted->restrictions_ = restrictions_;
    restricted->restrictions_.push_back(std::move(parsed));
    restricted->includeRecurrences_ = includeRecurrences_;
    restricted->byEnd_ = byEnd_;
    restricted->descending_ = descending_;
    restricted->fill();
    if (wce::host::traceEnabled("store")) {
        wce::host::Event event;
        event.kind = wce::host::Event::Kind::StoreQuery;
        event.restriction = wce::narrow(std::u16string(textOf(restriction)).c_str());
        event.count = static_cast<long>(restricted->count());
        wce::host::publish(event);
    }
    *items = restricted;
    return S_OK;
}

HRESULT ItemCollection::get_Count(int* count) {
    if (!count) return E_POINTER;
    if (STORE_METHOD_FAULT("IPOutlookItemCollection.get_Count")) return E_FAIL;
    fill();
    *count = static_cast<int>(this->count());
    return S_OK;
}

inline HRESULT ItemCollection::handOut(const Occurrence& occurrence, IDispatch** item) {
    // The exchange keeps two threads from being handed the same kept appointment; acquire pairs
    // with the release in takeBack, so what its last user wrote is seen before reuse.
    Appointment* appointment = kept_.exchange(nullptr, std::memory_order_acquire);
    if (!appointment) [[unlikely]]
        return handOutNew(occurrence, item);
    appointment->reuse(occurrence);
    // Takes again the reference on the collection that takeBack dropped.
    AddRef();
    *item = appointment;
    return S_OK;
}

// A reload asks for thousands of held items in a row: that way is the short
// one, and everything else (faults armed, a collection not filled yet or
// streamed, a place outside it) goes the long way.
HRESULT ItemCollection::Item(int index, IDispatch** item) {
    if (!item) return E_POINTER;
    // Below 1, the place is past any count.
    const size_t place = static_cast<size_t>(index) - 1;
    // One comparison covers three cases, as showHeld leaves heldCount_ at 0 while unfilled or
    // streaming. The return address is read here because inside itemTheLongWay it would lead to
    // Item rather than to Item's caller.
    if (wce::host::anyFaultArmedNow() || place >= heldCount_) [[unlikely]]
        return itemTheLongWay(index, item, __builtin_return_address(0));
    return handOut(held_[place], item);
}

HRESULT ItemCollection::itemTheLongWay(int index, IDispatch** item, const void* caller) {
    *item = nullptr;
    if (STORE_METHOD_FAULT_FROM("IPOutlookItemCollection.Item", caller)) return E_FAIL;
    if (!filled_) fill();
    if (index < 1) return DISP_E_BADINDEX;
    if (!stream_) {
        if (static_cast<size_t>(index) > items_.size()) return DISP_E_BADINDEX;
        return handOut(items_[static_cast<size_t>(index) - 1], item);
    }
    // The streamed item is read into the appointment before another thread
    // may move the stream on.
    std::lock_guard streamLock(streamMutex_);
    const Occurrence* found = streamedAt(static_cast<size_t>(index));
    if (!found) return DISP_E_BADINDEX;
    return handOut(*found, item);
}

HRESULT ItemCollection::handOutNew(const Occurrence& occurrence, IDispatch** item) {
    *item = nullptr; // stays null if making it throws
    *item = new Appointment(this, occurrence);
    return S_OK;
}

ULONG ItemCollection::discardThenRelease(Appointment* spare) {
    // The spare goes first, as Release may delete this collection.
    delete spare;
    Release();
    return 0;
}

ULONG ItemCollection::destroy() {
    // No member may be touched after this, hence the constant answer.
    delete this;
    return 0;
}

void ItemCollection::fill() {
    if (filled_) return;
    // Starts from all of time and lets each restriction narrow it: starts in [100, 500) and in
    // [300, 900) leave [300, 500).
    int64_t from = std::numeric_limits<int64_t>::min();
    int64_t to = std::numeric_limits<int64_t>::max();
    bool startRangeOnly = true;
    for (const auto& restriction : restrictions_) {
        int64_t restrictionFrom, restrictionTo;
        if (!restriction->isStartRange(&restrictionFrom, &restrictionTo)) {
            startRangeOnly = false;
            // A restriction on more than the start gives only bounds here, worked out with the
            // longest length an occurrence can have; the exact test comes after the query.
            restriction->startBounds(calendar_->longestSeconds(), &restrictionFrom, &restrictionTo);
        }
        from = std::max(from, restrictionFrom);
        to = std::min(to, restrictionTo);
    }
    showHeld();
    items_ = OccurrenceList();
    stream_.reset();
    if (from < to) {
        const bool expand = includeRecurrences_ && !restrictions_.empty();
        // Only this case can stream, since other restrictions must drop single items from a list.
        // 200,000 occurrences are still held; with one more, listAtMost gives nothing and the
        // stream takes over.
        if (expand && startRangeOnly) {
            std::optional<OccurrenceList> held = calendar_->listAtMost(device_, from, to, kMostHeld);
            if (held) {
                items_ = std::move(*held);
            } else {
                stream_ = std::make_unique<OccurrenceStream>(calendar_, device_, from, to);
                streamFrom_ = from;
                streamTo_ = to;
                streamedIndex_ = 0;
                streamCount_.reset();
            }
        } else {
            items_ = OccurrenceList(calendar_->query(device_, from, to, expand));
        }
        // The store answers by start within [from, to), so ranges of start
        // alone are answered already.
        if (!startRangeOnly)
            std::erase_if(items_.own(), [&](const Occurrence& item) {
                for (const auto& restriction : restrictions_)
                    if (!restriction->matches(item.start, item.end)) return true;
                return false;
            });
    }
    // Set before order, whose showHeld would otherwise see an unfilled collection and offer Item
    // nothing.
    filled_ = true;
    // The store hands out occurrences by start already.
    ascending_ = Key::Start;
    order();
}

size_t ItemCollection::count() {
    if (!stream_) return items_.size();
    {
        std::lock_guard lock(streamMutex_);
        if (streamCount_) return *streamCount_;
    }
    // Counted once, through a stream of its own, so that the items read so
    // far need not be read again.
    OccurrenceStream counting(calendar_, device_, streamFrom_, streamTo_);
    size_t count = 0;
    for (Occurrence occurrence; counting.next(occurrence);)
        ++count;
    std::lock_guard lock(streamMutex_);
    streamCount_ = count;
    return count;
}

const Occurrence* ItemCollection::streamedAt(size_t index) {
    // After place 5, asking for 7 reads two more, asking for 5 again reads none, and asking for 3
    // restarts and reads three.
    if (index < streamedIndex_ || (index == streamedIndex_ && streamedIndex_ == 0)) {
        stream_->restart();
        streamedIndex_ = 0;
    }
    while (streamedIndex_ < index) {
        if (!stream_->next(streamed_)) {
            // The next call starts over.
            stream_->restart();
            streamedIndex_ = 0;
            return nullptr;
        }
        ++streamedIndex_;
    }
    return &streamed_;
}

void ItemCollection::order() {
    if (stream_ && (byEnd_ || descending_)) {
        // Another order needs the items all at once.
        stream_->restart();
        streamedIndex_ = 0;
        for (Occurrence occurrence; stream_->next(occurrence);)
            items_.own().push_back(occurrence);
        stream_.reset();
        ascending_ = Key::Start;
    }
    if (stream_) return;
    const bool byEnd = byEnd_;
    const Key wanted = byEnd ? Key::End : Key::Start;
    auto before = [byEnd](const Occurrence& a, const Occurrence& b) {
        const int64_t left = byEnd ? a.end : a.start;
        const int64_t right = byEnd ? b.end : b.start;
        if (left != right) return left < right;
        return startsBefore(a, b);
    };
    // Checked first so that a list already in order is left alone. Appointments from 9 to 12 and
    // from 10 to 11 are in order by start, but by end 12 comes after 11, so they change places.
    if (ascending_ != wanted && !std::is_sorted(items_.begin(), items_.end(), before)) {
        std::vector<Occurrence>& items = items_.own();
        std::stable_sort(items.begin(), items.end(), before);
    }
    ascending_ = wanted;
    // Reversing turns ties round too. Key::None makes the next call check the order afresh; were
    // the key kept, asking for descending twice would turn the list back to ascending.
    if (descending_) {
        std::vector<Occurrence>& items = items_.own();
        std::reverse(items.begin(), items.end());
        ascending_ = Key::None;
    }
    showHeld();
}

void ItemCollection::showHeld() {
    // held_ points into items_, so it goes stale when the list is replaced or its storage moves.
    held_ = items_.begin();
    heldCount_ = filled_ && !stream_ ? items_.size() : 0;
}

} // namespace pim
