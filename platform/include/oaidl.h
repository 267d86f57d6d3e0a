// IDispatch, the base of the automation object models.
#pragma once
#include "oleauto.h"
#include "unknwn.h"

#ifdef __cplusplus
typedef LONG DISPID;
// Only pointers to these four types appear below, so forward declarations are enough here.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;

// Declaration order fixes the vtable slots: these four methods follow the three of IUnknown, and
// derived interfaces add theirs after them. Reordering or inserting one breaks binaries built
// against the old layout.
struct IDispatch : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                                    DISPID* ids) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                             UINT* argError) = 0;
};
#endif
