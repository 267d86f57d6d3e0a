// A calendar store of the tests' own: appointments set by the test, every
// call and reference counted so a test can see what the item did.
#include <algorithm>
#include <cstdio>

#include <pimstore.h>

#include "fake_store_control.h"

namespace {

// Shared by the objects below and by the test, which gets its address from FakeStoreControlBlock.
// Resetting it also zeroes liveReferences, so that must happen while no store object is alive;
// later releases would otherwise drive the count negative.
FakeStoreControl control;

// {6B0A4C51-2F1E-4C55-9D7B-0F6E2A9C1D01}
constexpr CLSID kFakeStoreClsid = {
    0x6B0A4C51, 0x2F1E, 0x4C55, {0x9D, 0x7B, 0x0F, 0x6E, 0x2A, 0x9C, 0x1D, 0x01}};

// A null BSTR stands for an empty string, so it has to be tested before the conversion.
std::u16string text(BSTR value) { return value ? std::u16string(value) : std::u16string(); }

// The objects here are reached through their vtables alone: none offers type
// information or calls by name. Adds no slots of its own, so that a class's
// own virtual functions follow the interface's.
template <class Interface> class NoLateBinding : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
};

// Reference counting for the store's objects. Each reference is counted twice, in the object for
// its lifetime and in control.liveReferences for the test, which reads 0 once everything handed
// out has been released.
template <class Interface> class Counted : public NoLateBinding<Interface> {
public:
    // Accounts for the reference that references_ starts with; the creator passes it to its caller
    // without another AddRef.
    Counted() { ++control.liveReferences; }
    virtual ~Counted() = default;
    // Answers any interface ID with the object itself. That is enough for classes with a single
    // interface; Appointment overrides it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++control.liveReferences;
        return ++references_;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        --control.liveReferences;
        // Kept in a local because references_ no longer exists after the delete.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG references_ = 1;
};

// An appointment whose IDispatch is a separate face of the object, at another
// address than its IAppointment, as in a store whose objects implement several
// interfaces: only QueryInterface leads from one to the other. The face's slots
// past IDispatch catch a caller that takes it for an IAppointment anyway.
class Appointment : public Counted<IAppointment> {
public:
    explicit Appointment(const FakeAppointment& data) : data_(data) {}
    // Adds no reference: the pointer carries the one the object was created with.
    IDispatch* dispatch() { return &dispatch_; }

    // Both faces come through here, so they give the same answers. IUnknown leads to the dispatch
    // face from either side, which keeps the object's COM identity the same, and an item with
    // isAppointment false refuses IID_IAppointment as a non-appointment would.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IAppointment && data_.isAppointment) {
            *object = static_cast<IAppointment*>(this);
        } else if (iid == IID_IDispatch || iid == IID_IUnknown) {
            *object = &dispatch_;
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // One count serves both faces, so a reference taken through one may be released through
        // the other.
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Start(DATE* start) override {
        *start = data_.start;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_End(DATE* end) override {
        *end = data_.end;
        return S_OK;
    }
    // Without a subject the call succeeds with a null BSTR, a case the caller has to handle.
    // Otherwise the caller owns the new string.
    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) override {
        *subject = data_.hasSubject ? SysAllocString(data_.subject.c_str()) : nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) override {
        *allDay = data_.allDay;
        return S_OK;
    }

private:
    // Has no count of its own and forwards to the owner. It is a member of the Appointment and is
    // destroyed with it.
    class Dispatch : public NoLateBinding<IDispatch> {
    public:
        explicit Dispatch(Appointment& owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
            return owner_.QueryInterface(iid, object);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
        // Where get_Start, get_End, get_Subject and get_AllDayEvent would be.
        virtual HRESULT STDMETHODCALLTYPE misused1(void*) { return misused(); }
        virtual HRESULT STDMETHODCALLTYPE misused2(void*) { return misused(); }
        virtual HRESULT STDMETHODCALLTYPE misused3(void*) { return misused(); }
        virtual HRESULT STDMETHODCALLTYPE misused4(void*) { return misused(); }

    private:
        static HRESULT misused() {
            ++control.dispatchTakenForAppointment;
            return E_UNEXPECTED;
        }
        Appointment& owner_;
    };

    FakeAppointment data_;
    // Holds a reference to this very object, so an Appointment must not be copied; the copy's face
    // would still point to the first one.
    Dispatch dispatch_{*this};
};

class Items : public Counted<IPOutlookItemCollection> {
public:
    explicit Items(std::vector<FakeAppointment> items) : items_(std::move(items)) {}
    // Records the property and direction asked for, but always orders by ascending start. A test
    // checks the request through control.calls, not through the resulting order.
    HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) override {
        control.calls.push_back(u"Sort " + text(property) + (descending ? u" desc" : u" asc"));
        std::stable_sort(
            items_.begin(), items_.end(),
            [](const FakeAppointment& a, const FakeAppointment& b) { return a.start < b.start; });
        return S_OK;
    }
    // Only recorded; the items stay the same, so tests list each occurrence as an appointment of
    // its own.
    HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override {
        control.calls.push_back(include ? u"IncludeRecurrences on" : u"IncludeRecurrences off");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** result) override {
        *result = nullptr;
        // Recorded before the forced failure below, so a test sees the filter text even when the
        // call fails.
        control.restrictions.push_back(text(restriction));
        control.calls.push_back(u"Restrict");
        if (FAILED(control.restrictResult)) return control.restrictResult;
        // The filter is plain ASCII, so narrowing by cast loses nothing. Stopping at 255 keeps the
        // terminating zero that sscanf needs.
        char narrow[256] = {};
        for (size_t i = 0; restriction[i] && i < 255; ++i)
            narrow[i] = char(restriction[i]);
        double from = 0, to = 0;
        // Both bounds must be read, or the filter is rejected as a type mismatch; a caller that
        // changes its wording gets an error, not an unfiltered list.
        if (std::sscanf(narrow, "[Start]>= <%lf AND [Start]< <%lf", &from, &to) != 2)
            return DISP_E_TYPEMISMATCH;
        std::vector<FakeAppointment> matching;
        // The range includes its lower bound and excludes its upper: from 39757 to 39758, a start
        // of 39757.0 matches and 39758.0 does not. Only the start counts, so an appointment
        // already running at the lower bound is left out. Matches keep their order, so an earlier
        // Sort carries over.
        for (const auto& item : items_)
            if (item.start >= from && item.start < to) matching.push_back(item);
        *result = new Items(std::move(matching));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Count(int* count) override {
        *count = int(items_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) override {
        *item = nullptr;
        // Indexes run from 1 to the count, hence the index - 1 below.
        if (index < 1 || size_t(index) > items_.size()) return DISP_E_BADINDEX;
        *item = (new Appointment(items_[index - 1]))->dispatch();
        return S_OK;
    }

private:
    std::vector<FakeAppointment> items_;
};

class Folder : public Counted<IFolder> {
public:
    // Gives each collection its own copy, so sorting one does not reorder the test's list, and
    // later changes to that list do not reach it.
    HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) override {
        *items = new Items(control.appointments);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultItemType(int*) override { return E_NOTIMPL; }
};

class Application : public Counted<IPOutlookApp> {
public:
    // The call is logged even when the test has set a failing result.
    HRESULT STDMETHODCALLTYPE Logon(LONG) override {
        control.calls.push_back(u"Logon");
        return control.logonResult;
    }
    HRESULT STDMETHODCALLTYPE Logoff() override {
        control.calls.push_back(u"Logoff");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override {
        *version = SysAllocString(u"fake");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override {
        *result = nullptr;
        // Any failure set in folderResult comes back as E_FAIL, not as the code the test chose.
        if (folder != olFolderCalendar || FAILED(control.folderResult)) return E_FAIL;
        *result = new Folder;
        return S_OK;
    }
};

// Lives as long as the module and is never deleted, so its counts are fixed numbers and it does
// not show up in liveReferences.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        *object = nullptr;
        // Aggregation is refused because Application has no way to delegate to an outer object.
        if (outer) return CLASS_E_NOAGGREGATION;
        if (iid != IID_IPOutlookApp && iid != IID_IUnknown) return E_NOINTERFACE;
        *object = static_cast<IPOutlookApp*>(new Application);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

// Hands out the one static factory for this class ID, whatever interface is asked for; nothing is
// allocated here.
extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID, LPVOID* object) {
    *object = nullptr;
    if (clsid != kFakeStoreClsid) return CLASS_E_CLASSNOTAVAILABLE;
    *object = static_cast<IClassFactory*>(&factory);
    return S_OK;
}

// Exported with C linkage so that a test can look it up by its plain name and reach the same block
// the store uses.
extern "C" FakeStoreControl* WINAPI FakeStoreControlBlock() { return &control; }
