#include "fault/fault.h"
#include "gdi/surface.h"
#include "windows.h"

extern "C" {

// The screen comes from the device; the rest are the values of a 96-dpi
// Pocket PC.
int WINAPI GetSystemMetrics(int index) {
    if (WCE_FAULT()) return 0;
    switch (index) {
    case SM_CXSCREEN:
        return wce::gdi::screen().width;
    case SM_CYSCREEN:
        return wce::gdi::screen().height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 13;
    case SM_CYCAPTION:
        return 26;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CYMENU:
        return 26;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}

} // extern "C"
