// The IUnknown and IDispatch plumbing shared by the store's objects. Each
// object starts with one reference, shows in the live-object report as a
// "com" object until its last Release, and keeps the library from unloading.
#pragma once
#include <atomic>

#include "pimstore.h"
#include "wce/diagnostics.h"

namespace pim {

// Objects and server locks that keep DllCanUnloadNow from saying yes.
std::atomic<long>& serverUsers();

template <class Interface> class ComObject : public Interface {
public:
    ComObject(const char* className, const IID& ownIid) : ownIid_(ownIid) {
        ++serverUsers();
        wce::trackObject(this, "com", className);
    }
    // describe is handed this object's address as a ComObject.
    ComObject(wce::Describer describe, const IID& ownIid) : ownIid_(ownIid) {
        ++serverUsers();
        wce::trackObject(this, "com", describe);
    }
    virtual ~ComObject() {
        wce::untrackObject(this);
        --serverUsers();
    }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == ownIid_) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // For objects that are kept for reuse after their last Release.
    ULONG dropReference() { return --references_; }
    void revive() { references_.store(1, std::memory_order_relaxed); }
    bool released() const { return references_.load(std::memory_order_relaxed) == 0; }

public:
    // The object model is called through its interfaces only; late binding
    // is not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

private:
    const IID ownIid_;
    std::atomic<ULONG> references_{1};
};

} // namespace pim
