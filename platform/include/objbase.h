// COM: initialisation and in-process servers found through HKEY_CLASSES_ROOT
// (ProgID\CLSID, CLSID\{...}\InprocServer32 naming the library).
#pragma once
#include "oleauto.h"
#include "unknwn.h"

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

#ifdef __cplusplus
extern "C" {
#endif

// S_OK the first time on a thread, S_FALSE on every later call on it.
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
void WINAPI CoUninitialize(void);
HRESULT WINAPI CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// buffer of at least 39 characters: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// The object is released by the caller; *object is null on failure.
HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* object);
void WINAPI CoFreeUnusedLibraries(void);
LPVOID WINAPI CoTaskMemAlloc(SIZE_T size);
void WINAPI CoTaskMemFree(LPVOID memory);

#ifdef __cplusplus
}
#endif

// What an in-process server library exports by name.
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)(void);
