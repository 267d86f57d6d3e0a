/*
 * Stub COM entry points that do no work: initialisation, class lookup and object creation report
 * failure, allocation returns null, and the void functions are empty.
 */
#include <objbase.h>
#include <winbase.h>

extern "C" {
HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) { return E_FAIL; }
void WINAPI CoUninitialize(void) {}
HRESULT WINAPI CLSIDFromProgID(LPCOLESTR, LPCLSID) { return CO_E_CLASSSTRING; }
HRESULT WINAPI CLSIDFromString(LPCOLESTR, LPCLSID) { return CO_E_CLASSSTRING; }
int WINAPI StringFromGUID2(REFGUID, LPOLESTR, int) { return 0; }
HRESULT WINAPI CoCreateInstance(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object) {
    // The output is cleared so a caller that ignores the error code finds null rather than a stale
    // pointer.
    if (object) *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}
HRESULT WINAPI CoGetClassObject(REFCLSID, DWORD, LPVOID, REFIID, LPVOID* object) {
    if (object) *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}
void WINAPI CoFreeUnusedLibraries(void) {}
LPVOID WINAPI CoTaskMemAlloc(SIZE_T) { return nullptr; }
void WINAPI CoTaskMemFree(LPVOID) {}
}
