// A Today item to start from: a strip that shows the time of its last paint
// and how often it was tapped. A tap on its left counts in the registry, a
// tap on "About" at its right opens the dialog of its .rc, the refresh query
// repaints it when the minute has changed, and it takes the Today screen's
// selection, where the action key counts as a tap.
#include <windows.h>

#include <todaycmn.h>

#include "item_resources.h"

namespace {

const WCHAR kClassName[] = TEXT("TemplateItem");
const WCHAR kKey[] = TEXT("Software\\Example\\TemplateItem");
const WCHAR kTapsValue[] = TEXT("Taps");
const int kHeight = 24;
const int kAboutWidth = 48; // the right end of the strip opens the About dialog

HINSTANCE module = nullptr;
HWND parentWindow = nullptr;
bool heightPending = false;
bool selected = false;
int paintedMinute = -1;

DWORD readTaps() {
    DWORD taps = 0, type = 0, size = sizeof(taps);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    if (RegQueryValueExW(key, kTapsValue, nullptr, &type, reinterpret_cast<BYTE*>(&taps), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        taps = 0;
    RegCloseKey(key);
    return taps;
}

void countTap(HWND window) {
    const DWORD taps = readTaps() + 1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, kTapsValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&taps), sizeof(taps));
        RegCloseKey(key);
    }
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

void showAbout(HWND window) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded) return;
    DialogBoxIndirectParamW(module, static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)), window, aboutProc, 0);
}

void paint(HWND window, HDC dc) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    paintedMinute = now.wMinute;
    WCHAR text[64];
    wsprintfW(text, TEXT("%s%02d:%02d  tapped %d times"), selected ? TEXT("> ") : TEXT(""), now.wHour,
              now.wMinute, int(readTaps()));
    RECT r{};
    GetClientRect(window, &r);
    RECT about = r;
    about.left = r.right - kAboutWidth;
    r.left += 4;
    // A font of its own: what a DC starts with differs between systems.
    LOGFONTW description{};
    description.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    description.lfWeight = FW_NORMAL;
    lstrcpyW(description.lfFaceName, TEXT("Tahoma"));
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(SendMessageW(parentWindow, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0)));
    DrawTextW(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawTextW(dc, TEXT("About"), -1, &about, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (font) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
}

LRESULT CALLBACK itemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
        // The height once per window; after that the query is the item's clock tick.
        if (heightPending && wParam) {
            reinterpret_cast<TODAYLISTITEM*>(wParam)->cyp = kHeight;
            heightPending = false;
            return 1;
        }
        SYSTEMTIME now{};
        GetLocalTime(&now);
        if (now.wMinute != paintedMinute) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        TODAYDRAWWATERMARKINFO background{};
        background.hdc = reinterpret_cast<HDC>(wParam);
        GetClientRect(window, &background.rc);
        background.hwnd = window;
        SendMessageW(parentWindow, TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&background));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        if (HDC dc = BeginPaint(window, &ps)) {
            paint(window, dc);
            EndPaint(window, &ps);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT r{};
        GetClientRect(window, &r);
        if (short(LOWORD(lParam)) >= r.right - kAboutWidth)
            showAbout(window);
        else
            countTap(window);
        return 0;
    }
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
    case WM_TODAYCUSTOM_LOSTSELECTION:
        selected = message == WM_TODAYCUSTOM_RECEIVEDSELECTION;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        return TRUE;
    case WM_TODAYCUSTOM_ACTION:
        countTap(window);
        return 0;
    default:
        // Navigation keys among them: answered 0, the shell moves the selection on.
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HANDLE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) module = static_cast<HINSTANCE>(instance);
    if (reason == DLL_PROCESS_DETACH) UnregisterClassW(kClassName, module);
    return TRUE;
}

// Export 240: the shell's call for the item's window, a child of parent.
extern "C" HWND WINAPI InitializeCustomItem(TODAYLISTITEM*, HWND parent) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = itemProc;
    windowClass.hInstance = module;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // fails harmlessly when an earlier window registered it

    parentWindow = parent;
    heightPending = true;
    selected = false;
    HWND window = CreateWindowExW(0, kClassName, TEXT("Template item"), WS_CHILD | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), 0, parent, nullptr, module, nullptr);
    if (window) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    return window;
}
