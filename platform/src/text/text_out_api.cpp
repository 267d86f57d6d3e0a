/*
 * Implements ExtTextOutW: it checks the arguments, fills the opaque rectangle, then hands the
 * characters to textOut with the DC's font. Each failure sets the last error and returns before
 * anything is drawn.
 */
#include "fault/fault.h"
#include "font_object.h"
#include "gdi/drawing.h"
#include "text_canvas.h"
#include "text_out.h"
#include "winbase.h"
#include "winerror.h"
#include "wingdi.h"

BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const int* dx) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::gdi::DcObject* object = wce::gdi::dcFromHandle(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Null text is accepted with a count of 0, so a call can fill the rectangle alone.
    if (count > 0 && !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    wce::gdi::Drawing drawing(object);
    // Both options need the rectangle; without one they are ignored.
    if (rect && (options & ETO_OPAQUE)) wce::text::TextCanvas(*object, rect).fill(*rect, object->bkColour);
    // A null clip tells textOut not to restrict the drawing to a rectangle.
    const RECT* clip = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    if (count > 0)
        wce::text::textOut(*object, wce::text::dcFont(*object), x, y, std::u16string_view(text, count), dx,
                           clip);
    return TRUE;
}
