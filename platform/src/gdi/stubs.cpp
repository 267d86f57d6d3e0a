// Placeholder entry points until the GDI objects and raster engine land.
#include "dc.h"
#include "gdi_object.h"
#include "surface.h"
#include "wce/host.h"
#include "windows.h"

namespace wce::gdi {
// The surface starts at 0 x 0 with null pixels and nothing here allocates it. A Target over it has
// empty bounds, so raster calls through one write nothing. screen.cpp defines the same functions,
// so a program can link only one of the two files.
Surface& screen() {
    static Surface s;
    return s;
}
void resizeScreen(int, int) {}
// Fixed at 96, the default in screen.cpp, whatever setScreenDpi is given.
int screenDpi() { return 96; }
void setScreenDpi(int) {}
// No window DC is handed out, so releaseWindowDc has none to release and returns false.
HDC createWindowDc(HWND, POINT, const RECT&, const std::vector<RECT>&) { return nullptr; }
bool releaseWindowDc(HDC) { return false; }
} // namespace wce::gdi

namespace wce::host {
void setScreen(int, int, int) {}
} // namespace wce::host

extern "C" {
// Each entry point from here on only returns a constant. Output buffers and the last error stay
// untouched, so callers have to go by the result.
HDC WINAPI CreateCompatibleDC(HDC) { return nullptr; }
BOOL WINAPI DeleteDC(HDC) { return FALSE; }
HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ) { return nullptr; }
BOOL WINAPI DeleteObject(HGDIOBJ) { return FALSE; }
HGDIOBJ WINAPI GetStockObject(int) { return nullptr; }
int WINAPI GetObjectW(HGDIOBJ, int, LPVOID) { return 0; }
HGDIOBJ WINAPI GetCurrentObject(HDC, UINT) { return nullptr; }
int WINAPI GetDeviceCaps(HDC, int) { return 0; }
int WINAPI SaveDC(HDC) { return 0; }
BOOL WINAPI RestoreDC(HDC, int) { return FALSE; }
HBITMAP WINAPI CreateCompatibleBitmap(HDC, int, int) { return nullptr; }
HBITMAP WINAPI CreateBitmap(int, int, UINT, UINT, const void*) { return nullptr; }
// The pointer to the bits is not written, so check the handle before reading it.
HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) { return nullptr; }
int WINAPI GetDIBits(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT) { return 0; }
BOOL WINAPI BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return FALSE; }
BOOL WINAPI StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { return FALSE; }
BOOL WINAPI PatBlt(HDC, int, int, int, int, DWORD) { return FALSE; }
// Colour functions signal failure with CLR_INVALID, because 0 is a valid colour, black.
COLORREF WINAPI SetPixel(HDC, int, int, COLORREF) { return CLR_INVALID; }
COLORREF WINAPI GetPixel(HDC, int, int) { return CLR_INVALID; }
HPEN WINAPI CreatePen(int, int, COLORREF) { return nullptr; }
HPEN WINAPI CreatePenIndirect(const LOGPEN*) { return nullptr; }
HBRUSH WINAPI CreateSolidBrush(COLORREF) { return nullptr; }
BOOL WINAPI MoveToEx(HDC, int, int, LPPOINT) { return FALSE; }
BOOL WINAPI LineTo(HDC, int, int) { return FALSE; }
BOOL WINAPI Polyline(HDC, const POINT*, int) { return FALSE; }
BOOL WINAPI Rectangle(HDC, int, int, int, int) { return FALSE; }
// Neither background mode has the value 0: TRANSPARENT is 1 and OPAQUE is 2.
int WINAPI SetBkMode(HDC, int) { return 0; }
int WINAPI GetBkMode(HDC) { return 0; }
COLORREF WINAPI SetBkColor(HDC, COLORREF) { return CLR_INVALID; }
COLORREF WINAPI GetBkColor(HDC) { return CLR_INVALID; }
COLORREF WINAPI SetTextColor(HDC, COLORREF) { return CLR_INVALID; }
COLORREF WINAPI GetTextColor(HDC) { return CLR_INVALID; }
// There is no failure value for this call; 0 reads as black.
DWORD WINAPI GetSysColor(int) { return 0; }
HBRUSH WINAPI GetSysColorBrush(int) { return nullptr; }
int WINAPI FillRect(HDC, const RECT*, HBRUSH) { return 0; }
int WINAPI FrameRect(HDC, const RECT*, HBRUSH) { return 0; }
BOOL WINAPI DrawFocusRect(HDC, const RECT*) { return FALSE; }
HICON WINAPI CreateIconFromResourceEx(PBYTE, DWORD, BOOL, DWORD, int, int, UINT) { return nullptr; }
HICON WINAPI CreateIconIndirect(PICONINFO) { return nullptr; }
// The ICONINFO is not filled in, so there are no bitmaps for the caller to delete.
BOOL WINAPI GetIconInfo(HICON, PICONINFO) { return FALSE; }
BOOL WINAPI DestroyIcon(HICON) { return FALSE; }
BOOL WINAPI DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT) { return FALSE; }
BOOL WINAPI DrawIcon(HDC, int, int, HICON) { return FALSE; }
// MulDiv gives -1 for a zero divisor or an overflow, so callers that check for those take the same
// path.
int WINAPI MulDiv(int, int, int) { return -1; }
}
