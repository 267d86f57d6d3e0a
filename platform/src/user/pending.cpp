// Placeholders until the window manager lands: every call fails as Windows
// fails when it cannot do the work.
#include "windows.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
// Every stub reports through this one name, so the code callers see in GetLastError is changed
// here alone.
#define ERROR_CALL_NOT_IMPLEMENTED_STUB ERROR_NOT_SUPPORTED

extern "C" {
// Zero is not a valid atom, so a caller that checks the result stops before it creates a window.
// The functions below share this shape: arguments are ignored, the last error is set and the zero
// of the return type comes back. A stub has to go when a real definition of the same name is
// linked in, because an extern "C" name can have only one definition in a program.
ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// wndClass is not written, so its fields still hold whatever the caller put there.
BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW wndClass) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// No window procedure runs, so neither WM_NCCREATE nor WM_CREATE is seen; the null handle is the
// whole answer.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
BOOL WINAPI DestroyWindow(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// Zero is also the plain answer for a dead handle; only the last error tells the two apart.
BOOL WINAPI IsWindow(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI IsWindowVisible(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// ShowWindow returns the earlier visibility and not success, so 0 reads as "was hidden before".
BOOL WINAPI ShowWindow(HWND window, int command) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// The result tells whether the window was disabled before, so 0 reads as "was enabled".
BOOL WINAPI EnableWindow(HWND window, BOOL enable) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI IsWindowEnabled(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// rect is left untouched, here and in GetWindowRect; a caller that skips the check goes on with
// its own old values.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// Null also means "has no parent", so the last error is what marks this as a failure.
HWND WINAPI GetParent(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI GetWindow(HWND window, UINT command) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI GetDesktopWindow(void) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
// Null also reads as "nothing had the focus before".
HWND WINAPI SetFocus(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI GetFocus(void) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI GetActiveWindow(void) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
HWND WINAPI SetActiveWindow(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
BOOL WINAPI SetForegroundWindow(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
HWND WINAPI GetForegroundWindow(void) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
// 0 can be a stored value too. A caller that must know clears the last error first and looks at it
// afterwards; the same goes for the three functions below.
LONG WINAPI GetWindowLongW(HWND window, int index) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LONG WINAPI SetWindowLongW(HWND window, int index, LONG value) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// The buffer gets no terminator either, so className may be read only when the count is not 0.
// GetWindowTextW behaves the same way.
int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
int WINAPI GetWindowTextLengthW(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// 0 is a normal result for many messages, so the caller cannot tell from it that no procedure ran.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// With no return value, the last error is the only trace of the call; no WM_QUIT is queued.
void WINAPI PostQuitMessage(int exitCode) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB);  }
// 0 is what GetMessageW gives for WM_QUIT, so a "while (GetMessageW(...))" loop ends at its first
// call, where -1 would keep it turning. msg is not filled, so its wParam is no exit code.
BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// 0 reads as an empty queue, so a polling loop goes on to its idle work.
BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI TranslateMessage(const MSG* msg) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LRESULT WINAPI DispatchMessageW(const MSG* msg) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// In Windows an answer of 0 to WM_NCCREATE refuses the window, so a real window manager cannot
// create windows whose procedure hands that message to this stub.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// paint is not filled, its hdc included, so the null result must be checked before drawing.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI ValidateRect(HWND window, const RECT* rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI UpdateWindow(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// A null HDC owes no ReleaseDC.
HDC WINAPI GetDC(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
int WINAPI ReleaseDC(HWND window, HDC dc) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// Windows also gives 0 for an index it does not know, so code that divides by a metric has to
// guard against 0.
int WINAPI GetSystemMetrics(int index) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// The dialog procedure does not run and the call returns at once, so this 0 is not a value passed
// to EndDialog.
INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc, LPARAM initParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc, LPARAM initParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// 0 means the message was not meant for the dialog, so the usual loop passes it on to
// TranslateMessage and DispatchMessageW.
BOOL WINAPI IsDialogMessageW(HWND dialog, LPMSG msg) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
HWND WINAPI GetDlgItem(HWND dialog, int id) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return nullptr; }
int WINAPI GetDlgCtrlID(HWND window) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
LONG WINAPI GetDialogBaseUnits(void) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// 0 matches no button: IDOK, for example, is 1. A caller that compares the answer with IDOK or
// IDYES takes its other branch.
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// The rectangle helpers from here on leave their output rectangle as it was.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI SetRectEmpty(LPRECT rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI IsRectEmpty(const RECT* rect) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// 0 reads as "outside", so a hit test built on this finds nothing.
BOOL WINAPI PtInRect(const RECT* rect, POINT point) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
// dest keeps its old value, while a real call for two rectangles that do not meet empties it.
BOOL WINAPI IntersectRect(LPRECT dest, const RECT* a, const RECT* b) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI UnionRect(LPRECT dest, const RECT* a, const RECT* b) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI CopyRect(LPRECT dest, const RECT* src) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) { SetLastError(ERROR_CALL_NOT_IMPLEMENTED_STUB); return 0; }
}
