// OLE Automation: system strings and day-number dates (day 0 = 1899-12-30; for
// negative values the integer part counts days back and the fraction still
// runs forward from that day's midnight).
#pragma once
#include "windef.h"
#include "winerror.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;
typedef double DATE;
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define VAR_TIMEVALUEONLY 0x00000001
#define VAR_DATEVALUEONLY 0x00000002

#ifdef __cplusplus
extern "C" {
#endif

// System strings: the caller frees the result with SysFreeString; null on failure.
BSTR WINAPI SysAllocString(const OLECHAR* text);
BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length);
void WINAPI SysFreeString(BSTR text);
UINT WINAPI SysStringLen(BSTR text);
UINT WINAPI SysStringByteLen(BSTR text);

// Years 100 to 9999; return 0 on failure (the output is not written).
INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME time, DATE* date);
INT WINAPI VariantTimeToSystemTime(DATE date, LPSYSTEMTIME time);
// The locale's short date and time with seconds; the caller frees *out.
HRESULT WINAPI VarBstrFromDate(DATE date, LCID locale, ULONG flags, BSTR* out);

#ifdef __cplusplus
}
#endif
