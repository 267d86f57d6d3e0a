// The IUnknown and IDispatch plumbing of the store's objects, in every build
// of the store: each object starts with one reference and keeps the library
// from unloading until it is deleted.
#pragma once
#include <atomic>

#include "pimstore.h"

namespace pim {

// Objects and server locks that keep DllCanUnloadNow from saying yes.
std::atomic<long>& serverUsers();

template <class Interface> class DispatchObject : public Interface {
public:
    explicit DispatchObject(const IID& ownIid) : ownIid_(ownIid) { ++serverUsers(); }
    virtual ~DispatchObject() { --serverUsers(); }
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // The object's own interface first: the one callers ask for nearly
        // always.
        if (iid == ownIid_ || iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Final, so that the store's own calls of it are made directly.
    ULONG STDMETHODCALLTYPE AddRef() final { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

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

protected:
    // For objects that are kept for reuse after their last Release.
    ULONG dropReference() { return --references_; }
    void revive() { references_.store(1, std::memory_order_relaxed); }
    bool released() const { return references_.load(std::memory_order_relaxed) == 0; }

private:
    const IID ownIid_;
    std::atomic<ULONG> references_{1};
};

} // namespace pim
