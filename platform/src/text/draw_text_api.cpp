/*
 * Checks DrawTextW's arguments, turns text and count into a view and passes it to drawText with
 * the DC's font.
 */
#include "draw_text.h"
#include "fault/fault.h"
#include "gdi/drawing.h"
#include "winbase.h"
#include "winerror.h"
#include "winuser.h"

int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    wce::gdi::DcObject* object = wce::gdi::dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Null text is accepted only with count 0, which becomes an empty view; -1 needs real text
    // because the loop below scans for its terminator.
    if (!rect || (!text && count != 0) || count < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = 0;
    if (count == -1) {
        while (text[length])
            ++length;
    } else {
        length = size_t(count);
    }
    // Stays in scope until drawText has returned.
    wce::gdi::Drawing drawing(object);
    return wce::text::drawText(*object, wce::text::dcFont(*object),
                               std::u16string_view(text ? text : u"", length), *rect, format);
}
