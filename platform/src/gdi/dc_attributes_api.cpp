// Colours, modes and device capabilities of a DC.
#include "dc.h"
#include "fault/fault.h"
#include "winbase.h"
#include "winerror.h"

using namespace wce::gdi;

namespace {

// Looks up the DC and sets the last error when there is none, so callers need only return their
// own failure value.
DcObject* checked(HDC dc) {
    DcObject* object = dcFromHandle(dc);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// SetBkColor and SetTextColor keep the colour without its flag byte and hand
// back the one it replaced.
COLORREF swapColour(HDC dc, COLORREF DcObject::*member, COLORREF colour) {
    DcObject* object = checked(dc);
    if (!object) return CLR_INVALID;
    COLORREF previous = object->*member;
    // Masking keeps the low 24 bits: 0x02FF8040 is stored as 0xFF8040. A stored colour can
    // therefore never equal CLR_INVALID, which leaves that value free to signal failure.
    object->*member = colour & 0xFFFFFF;
    return previous;
}

// Getter twin of swapColour; the member pointer lets one body serve both the text and the
// background colour.
COLORREF colourOf(HDC dc, COLORREF DcObject::*member) {
    DcObject* object = checked(dc);
    return object ? object->*member : CLR_INVALID;
}

// RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT
constexpr int kRasterCaps = 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x0800;

} // namespace

extern "C" {

int WINAPI SetBkMode(HDC dc, int mode) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DcObject* object = checked(dc);
    if (!object) return 0;
    // Only the two defined modes are stored. Neither is 0, so a return of 0 from here or from
    // GetBkMode means failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = object->bkMode;
    object->bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DcObject* object = checked(dc);
    return object ? object->bkMode : 0;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    return swapColour(dc, &DcObject::bkColour, colour);
}

COLORREF WINAPI GetBkColor(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    return colourOf(dc, &DcObject::bkColour);
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    return swapColour(dc, &DcObject::textColour, colour);
}

COLORREF WINAPI GetTextColor(HDC dc) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return CLR_INVALID;
    }
    return colourOf(dc, &DcObject::textColour);
}

// Every DC, memory DCs included, reports the screen it is compatible with.
int WINAPI GetDeviceCaps(HDC dc, int index) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The handle must be valid, but nothing else about the DC affects the answer.
    if (!checked(dc)) return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        // Both axes give the same value, so programs see square pixels.
        return screenDpi();
    case HORZRES:
        return screen().width;
    case VERTRES:
        return screen().height;
    case BITSPIXEL:
        // Reported even for a memory DC holding a monochrome bitmap, so a program cannot learn the
        // depth of the selected bitmap from this.
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Windows answers -1 for devices with more than 8 bits per pixel, where a colour count has
        // no use.
        return -1;
    case RASTERCAPS:
        // The five flags combine to 0x0A89; a program that tests for another capability bit finds
        // it clear.
        return kRasterCaps;
    default:
        // An index not handled here yields 0 without setting an error, so the caller cannot tell
        // it from a capability whose value is 0.
        return 0;
    }
}

} // extern "C"
