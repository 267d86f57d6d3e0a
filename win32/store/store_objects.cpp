/*
 * Serves the occurrence file as a tree of COM objects. Application::Logon() finds the path in the
 * registry and loads the file into one shared, read-only vector, so it must succeed before
 * GetDefaultFolder() can return a folder. The folder and its collections share that vector, and
 * each collection adds its own restrictions and sort order. Nothing is filtered or sorted until a
 * count or an item is asked for, when matching() works out the list afresh.
 */
#include "store_objects.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "server/property_text.h"
#include "server/store_ids.h"
#include "store/civil_time.h"
#include "store/restriction.h"
#include "store_registry.h"

namespace win32store {

namespace {

using pim::sameProperty;
using pim::textOf;

// Holds its own copy of the occurrence, so it stays valid after the collection it came from is
// released or the application logs off.
class StoreAppointment final : public pim::DispatchObject<IAppointment> {
public:
    explicit StoreAppointment(const Occurrence& occurrence)
        : DispatchObject(IID_IAppointment), occurrence_(occurrence) {}
    HRESULT STDMETHODCALLTYPE get_Start(DATE* start) override {
        if (!start) return E_POINTER;
        *start = pim::oleDateFromWall(occurrence_.start);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_End(DATE* end) override {
        if (!end) return E_POINTER;
        *end = pim::oleDateFromWall(occurrence_.end);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) override {
        if (!subject) return E_POINTER;
        *subject = SysAllocString(reinterpret_cast<const WCHAR*>(occurrence_.subject.c_str()));
        // An empty subject still gives a non-null, empty BSTR, so null here can only mean that the
        // allocation failed. The caller frees the string.
        return *subject ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) override {
        if (!allDay) return E_POINTER;
        *allDay = occurrence_.allDay ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    Occurrence occurrence_;
};

// The folder's own collection holds every occurrence of the file; a
// restriction keeps those that match all of its restrictions.
class ItemCollection final : public pim::DispatchObject<IPOutlookItemCollection> {
public:
    explicit ItemCollection(Occurrences all) : DispatchObject(pim::IID_StoreItems), all_(std::move(all)) {}

    // Only records the order; matching() applies it on the next get_Count() or Item(). An unknown
    // property returns before either setting changes, so the previous order stays in force.
    HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) override {
        const std::u16string_view text = textOf(property);
        if (sameProperty(text, u"[START]"))
            byEnd_ = false;
        else if (sameProperty(text, u"[END]"))
            byEnd_ = true;
        else
            return E_INVALIDARG;
        descending_ = descending != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override {
        includeRecurrences_ = include != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* include) override {
        if (!include) return E_POINTER;
        *include = includeRecurrences_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** items) override {
        if (!items) return E_POINTER;
        *items = nullptr;
        pim::Restriction::Failure failure = pim::Restriction::Failure::None;
        // The failure kind separates a date that cannot be read, reported as a type mismatch, from
        // other errors in the restriction text.
        auto parsed = pim::Restriction::parse(textOf(restriction), &failure);
        if (!parsed)
            return failure == pim::Restriction::Failure::BadDate ? DISP_E_TYPEMISMATCH : E_INVALIDARG;
        // The result is a separate collection that starts with this one's restrictions plus the
        // new one, so restrictions add up along a chain of calls. Settings are copied, so a later
        // Sort() on either collection leaves the other alone. The caller owns the one reference
        // the object starts with.
        auto* restricted = new ItemCollection(all_);
        restricted->restrictions_ = restrictions_;
        restricted->restrictions_.push_back(std::move(parsed));
        restricted->includeRecurrences_ = includeRecurrences_;
        restricted->byEnd_ = byEnd_;
        restricted->descending_ = descending_;
        *items = restricted;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Count(int* count) override {
        if (!count) return E_POINTER;
        *count = int(matching().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) override {
        if (!item) return E_POINTER;
        *item = nullptr;
        // The list is rebuilt on every call, so walking a collection by index filters and sorts it
        // once per item. An index refers to the current sort order and may mean another item after
        // Sort().
        const std::vector<const Occurrence*> items = matching();
        // Indexes count from 1: with three items, 1 to 3 are valid and 3 reads items[2], while 0
        // and 4 give DISP_E_BADINDEX. The sign is checked first because a negative index would
        // become huge as a size_t.
        if (index < 1 || size_t(index) > items.size()) return DISP_E_BADINDEX;
        *item = new StoreAppointment(*items[size_t(index) - 1]);
        return S_OK;
    }

private:
    // The pointers lead into the vector that all_ keeps alive, so they must not outlive this
    // collection's hold on it. Without restrictions every occurrence is kept.
    std::vector<const Occurrence*> matching() const {
        std::vector<const Occurrence*> items;
        for (const Occurrence& occurrence : *all_) {
            const bool kept = std::all_of(restrictions_.begin(), restrictions_.end(), [&](const auto& r) {
                return r->matches(occurrence.start, occurrence.end);
            });
            if (kept) items.push_back(&occurrence);
        }
        const bool byEnd = byEnd_;
        // The stable sort keeps occurrences with equal times in file order.
        std::stable_sort(items.begin(), items.end(), [byEnd](const Occurrence* a, const Occurrence* b) {
            return byEnd ? a->end < b->end : a->start < b->start;
        });
        // Reversing turns ties round as well: A and B at 10:00 and C at 11:00 come out as C, B, A.
        if (descending_) std::reverse(items.begin(), items.end());
        return items;
    }

    Occurrences all_;
    // Shared and const, so a collection made by Restrict() can use the same parsed restrictions
    // without copying them.
    std::vector<std::shared_ptr<const pim::Restriction>> restrictions_;
    bool includeRecurrences_ = false;
    bool byEnd_ = false;
    bool descending_ = false;
};

class CalendarFolder final : public pim::DispatchObject<IFolder> {
public:
    explicit CalendarFolder(Occurrences all) : DispatchObject(pim::IID_StoreFolder), all_(std::move(all)) {}
    // Each call makes a new collection, so one caller's sort order does not affect another's.
    HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) override {
        if (!items) return E_POINTER;
        *items = new ItemCollection(all_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* type) override {
        if (!type) return E_POINTER;
        *type = 1; // appointments
        return S_OK;
    }

private:
    Occurrences all_;
};

// The occurrence file, as the host recorded it for the store.
bool occurrenceFile(std::wstring* path) {
    WCHAR value[MAX_PATH * 4] = {};
    // The size is in bytes and leaves out the last WCHAR, which stays zero and ends the string. A
    // longer value makes the call fail instead of being cut short.
    DWORD size = sizeof value - sizeof(WCHAR);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kStoreKey, kStoreCalendarValue, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return false;
    *path = value;
    return true;
}

} // namespace

Application::Application() : DispatchObject(IID_IPOutlookApp) {}

HRESULT Application::Logon(LONG) {
    // The old occurrences go first, so a failed logon leaves the application logged off even if an
    // earlier one had succeeded.
    occurrences_.reset();
    std::wstring path;
    if (!occurrenceFile(&path)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    auto occurrences = std::make_shared<std::vector<Occurrence>>();
    std::string error;
    // Reading into a local vector keeps a partly read file out of occurrences_, which is set only
    // after the whole file was accepted.
    if (!readOccurrences(path, occurrences.get(), &error)) {
        std::fprintf(stderr, "pimstore: %s\n", error.c_str());
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    }
    occurrences_ = std::move(occurrences);
    return S_OK;
}

HRESULT Application::Logoff() {
    // Drops only the application's share; folders and collections already handed out keep the
    // vector alive and go on working.
    occurrences_.reset();
    return S_OK;
}

HRESULT Application::get_Version(BSTR* version) {
    if (!version) return E_POINTER;
    *version = SysAllocString(TEXT("1.0"));
    return *version ? S_OK : E_OUTOFMEMORY;
}

HRESULT Application::GetDefaultFolder(int folder, IFolder** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Without a successful Logon() there is nothing to serve, whichever folder is asked for. An
    // empty file still counts as logged on and gives an empty calendar.
    if (!occurrences_) return E_FAIL;
    if (folder != olFolderCalendar) return E_INVALIDARG;
    *result = new CalendarFolder(occurrences_);
    return S_OK;
}

} // namespace win32store
