/*
 * Answers the text measuring calls from the font selected in a DC. Each call checks its arguments,
 * resolves the DC to a sized font and reads that font's metrics, advances or family name. Failures
 * set the last error and return FALSE or 0 before any output is written.
 */
#include <algorithm>

#include "fault/fault.h"
#include "font_object.h"
#include "text_out.h"
#include "winbase.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

using wce::text::SelectedFont;

// The DC's font, or null with the last error set.
wce::text::SizedFont* fontOf(HDC dc) {
    wce::gdi::DcObject* object = wce::gdi::dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    SelectedFont font = wce::text::dcFont(*object);
    // No selected font is not an error, since dcFont supplies the default; null means that even
    // the default could not be opened.
    if (!font.sized) SetLastError(ERROR_INVALID_HANDLE);
    return font.sized;
}

// Windows' TEXTMETRIC pitch bits: variable pitch, outline and TrueType.
constexpr BYTE kOutlineVariablePitch = 0x01 | 0x02 | 0x04;
constexpr BYTE kSwissFamily = 0x20;

} // namespace

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (count < 0 || !size || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::text::SizedFont* font = fontOf(dc);
    if (!font) return FALSE;
    // A null text passes the checks when count is 0, and a view needs a valid pointer, so an empty
    // literal takes its place.
    size->cx = wce::text::measure(*font, std::u16string_view(text ? text : u"", size_t(count)));
    size->cy = font->metrics().height();
    return TRUE;
}

// Adds up the advances one by one. dx receives the running totals and size the width of the whole
// text, even when only part of it fits.
BOOL WINAPI GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // -1 is taken as "no limit", as Windows does.
    if (count < 0 || !size || (count > 0 && !text) || (fit && maxExtent < -1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::text::SizedFont* font = fontOf(dc);
    if (!font) return FALSE;
    int width = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        width += font->advance(text[i]);
        if (dx) dx[i] = width;
        if (maxExtent == -1 || width <= maxExtent) {
            // Only an unbroken run from the start counts. With advances of 6, 6 and 6 and a
            // maxExtent of 13, the totals 6 and 12 fit and 18 does not, so fit is 2 while size->cx
            // is 18.
            if (fitting == i) fitting = i + 1;
        }
    }
    if (fit) *fit = fitting;
    size->cx = width;
    size->cy = font->metrics().height();
    return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The lookup is done here instead of through fontOf because the underline and strikeout flags
    // are needed too, and fontOf returns only the sized font.
    wce::gdi::DcObject* object = wce::gdi::dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SelectedFont font = wce::text::dcFont(*object);
    if (!font.sized) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const wce::text::FontMetrics& m = font.sized->metrics();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = m.height();
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading();
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    metrics->tmWeight = m.weight;
    metrics->tmOverhang = 0;
    metrics->tmDigitizedAspectX = wce::gdi::screenDpi();
    metrics->tmDigitizedAspectY = wce::gdi::screenDpi();
    metrics->tmFirstChar = m.firstChar;
    metrics->tmLastChar = m.lastChar;
    metrics->tmDefaultChar = m.defaultChar;
    metrics->tmBreakChar = m.breakChar;
    metrics->tmUnderlined = font.underline ? 1 : 0;
    metrics->tmStruckOut = font.strikeOut ? 1 : 0;
    metrics->tmPitchAndFamily = kOutlineVariablePitch | kSwissFamily;
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR face) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A count is required only with a buffer; a null face asks for the length and ignores count.
    if (face && count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    wce::text::SizedFont* font = fontOf(dc);
    if (!font) return 0;
    const std::u16string& name = font->family();
    // Both forms count the terminator.
    if (!face) return int(name.size()) + 1;
    // count is at least 1 here, so count - 1 cannot wrap. For "Tahoma" and a count of 4, "Tah" and
    // a terminator are stored and 4 is returned.
    size_t copied = std::min(name.size(), size_t(count - 1));
    std::copy_n(name.begin(), copied, face);
    face[copied] = 0;
    return int(copied) + 1;
}
