// The calendar object model over an occurrence file: the application, its
// calendar folder, item collections with sort and restriction, and the
// appointments. Each object starts with one reference and keeps the library
// loaded until its last Release.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include <pimstore.h>

#include "occurrence_file.h"

namespace win32store {

using Occurrences = std::shared_ptr<const std::vector<Occurrence>>;

// Live objects and server locks; DllCanUnloadNow says yes at zero.
std::atomic<long>& serverUsers();

template <class Interface> class ComObject : public Interface {
public:
    explicit ComObject(const IID& ownIid) : ownIid_(ownIid) { ++serverUsers(); }
    virtual ~ComObject() { --serverUsers(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == ownIid_) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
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
    // Called through the interfaces only; no late binding.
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
    const IID& ownIid_;
    std::atomic<ULONG> references_{1};
};

class Application final : public ComObject<IPOutlookApp> {
public:
    Application();
    HRESULT STDMETHODCALLTYPE Logon(LONG window) override;
    HRESULT STDMETHODCALLTYPE Logoff() override;
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override;
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override;

private:
    Occurrences occurrences_;
};

} // namespace win32store
