// A minimal in-process server: one class whose objects count calls, and a
// DllCanUnloadNow that tells whether any object or lock is still held.
#include <atomic>

#include "test_server.h"

namespace {
// Counts every Counter in the server; the constructor and destructor keep it, and DllCanUnloadNow
// and LiveObjects read it.
std::atomic<LONG> liveObjects{0};
// Holds references to the factory and LockServer locks together; either kind keeps the library
// loaded.
std::atomic<LONG> serverLocks{0};

// Reference-counted and created with new; the Release that reaches zero deletes the object, so it
// must not live on the stack or be static.
class Counter final : public ITestCounter {
public:
    Counter() { ++liveObjects; }
    ~Counter() { --liveObjects; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITestCounter) {
            *object = static_cast<ITestCounter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the members are gone after the delete.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    LONG STDMETHODCALLTYPE Next() override { return ++calls_; }
    LONG STDMETHODCALLTYPE LiveObjects() override { return liveObjects; }

private:
    // Starts at 1, the reference owned by whoever called new.
    std::atomic<ULONG> references_{1};
    LONG calls_ = 0;
};

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static; its references only keep the server loaded.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++serverLocks); }
    // Nothing is deleted at zero, since the factory is a static object.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--serverLocks); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* counter = new Counter;
        HRESULT result = counter->QueryInterface(iid, object);
        // Gives up the creator's reference. On success the count went 1, 2 and now 1, owned by the
        // caller; if the interface was refused it goes from 1 to 0 and the object is deleted, with
        // *object left null.
        counter->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        lock ? ++serverLocks : --serverLocks;
        return S_OK;
    }
};
Factory factory;
} // namespace

extern "C" {
HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_TestCounter) return CLASS_E_CLASSNOTAVAILABLE;
    // Success adds a reference and with it a server lock, so the library reports itself in use
    // until the caller releases the factory.
    return factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE; }
}
