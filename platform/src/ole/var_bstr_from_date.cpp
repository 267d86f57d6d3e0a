// VarBstrFromDate: the locale's short date and its time with seconds.
#include <oleauto.h>
#include <winbase.h>
#include <winnls.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "core/last_answer.h"
#include "fault/fault.h"
#include "nls/device_locale.h"
#include "ole/variant_time.h"

namespace {

bool appendFormatted(std::u16string* text, bool date, LCID locale, DWORD flags, const SYSTEMTIME& time) {
    WCHAR buffer[128];
    const int written = date ? GetDateFormatW(locale, flags | DATE_SHORTDATE, &time, nullptr, buffer, 128)
                             : GetTimeFormatW(locale, flags, &time, nullptr, buffer, 128);
    if (written <= 0) return false;
    if (!text->empty()) text->push_back(u' ');
    text->append(buffer, size_t(written - 1));
    return true;
}

} // namespace

extern "C" HRESULT WINAPI VarBstrFromDate(DATE date, LCID locale, ULONG flags, BSTR* out) {
    if (WCE_FAULT()) {
        if (out) *out = nullptr;
        return E_OUTOFMEMORY;
    }
    if (!out) return E_INVALIDARG;
    *out = nullptr;

    // The last text made on this thread: a log stamps line after line with
    // the same second. It holds until the device locale is set again. It is
    // reached straight from the thread pointer, as libwce is loaded with its
    // program.
    thread_local wce::LastAnswer<std::tuple<uint64_t, LCID, ULONG, unsigned>, std::u16string> last
        __attribute__((tls_model("initial-exec")));
    const auto asked = std::make_tuple(wce::bitsOf(date), locale, flags, wce::nls::deviceLocaleGeneration());
    if (const std::u16string* kept = last.find(asked)) {
        *out = SysAllocStringLen(kept->data(), UINT(kept->size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    wce::ole::SplitDate split;
    if (!wce::ole::splitDate(date, &split)) return DISP_E_OVERFLOW;
    const SYSTEMTIME time = wce::ole::toSystemTime(split);

    // Day 0 shows only its time and an exact midnight only its date. The
    // test is on the stored number, so a time that rounds up to midnight
    // still prints as 00:00:00 beside the next day's date.
    bool showDate = !(flags & VAR_TIMEVALUEONLY);
    bool showTime = !(flags & VAR_DATEVALUEONLY);
    if (showDate && showTime) {
        const double whole = date < 0 ? -double(int64_t(-date)) : double(int64_t(date));
        if (whole == 0.0)
            showDate = false;
        else if (date == whole)
            showTime = false;
    }

    const DWORD formatFlags = flags & LOCALE_NOUSEROVERRIDE;
    std::u16string text;
    if (showDate && !appendFormatted(&text, true, locale, formatFlags, time)) return E_INVALIDARG;
    if (showTime && !appendFormatted(&text, false, locale, formatFlags, time)) return E_INVALIDARG;

    last.keep(asked, text);
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
