// Placeholder entry points until OLE Automation lands.
#include <oleauto.h>

extern "C" {
// Behaves as if memory had run out: allocations give null and lengths 0, so SysFreeString has
// nothing to release.
BSTR WINAPI SysAllocString(const OLECHAR*) { return nullptr; }
BSTR WINAPI SysAllocStringLen(const OLECHAR*, UINT) { return nullptr; }
void WINAPI SysFreeString(BSTR) {}
UINT WINAPI SysStringLen(BSTR) { return 0; }
UINT WINAPI SysStringByteLen(BSTR) { return 0; }
INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME, DATE*) { return 0; }
INT WINAPI VariantTimeToSystemTime(DATE, LPSYSTEMTIME) { return 0; }
// The result is cleared before failing, so the caller holds no stray pointer.
HRESULT WINAPI VarBstrFromDate(DATE, LCID, ULONG, BSTR* out) {
    if (out) *out = nullptr;
    return E_OUTOFMEMORY;
}
}
