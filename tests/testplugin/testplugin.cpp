// A Today item for testing the host: a 40-pixel strip that reports its height
// once per window, lets the host draw its background, paints with the GDI
// services, answers taps with a dialog, a message box or a launch, and takes
// the Today screen's selection.
#include <windows.h>

#include <shellapi.h>
#include <todaycmn.h>

#include "item_paint.h"
#include "test_settings.h"
#include "testplugin_layout.h"

namespace {

const WCHAR kClassName[] = TEXT("TestPluginItem");

// Set when the library is attached; the window class, the resources and the dialog all need this
// handle.
HINSTANCE module = nullptr;
HWND parentWindow = nullptr;
// Raised for each new item window and lowered by the first height query answered, so later queries
// report no change.
bool heightPending = false;
COLORREF textColour = RGB(255, 255, 255);

// The buffer must hold the longest result: 10 characters of text, two numbers of up to 11 and a
// slash, 33 in all plus the terminator.
void labelText(WCHAR* text) {
    const TestSettings settings = loadTestSettings();
    wsprintfW(text, TEXT("Test item %d/%d"), settings.view, settings.count);
}

void launchCalendar(HWND window) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.lpVerb = TEXT("open");
    info.lpFile = TEXT("poutlook.exe");
    info.lpParameters = TEXT("calendar -vd -d20081105");
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteEx(&info);
}

// The strip is divided by x alone: left of the first limit opens the dialog, from there up to the
// second shows the message, and the rest launches the calendar.
void onTap(HWND window, int x) {
    if (x < TESTPLUGIN_DIALOG_RIGHT) {
        // Only a saved dialog repaints. The label reads the settings anew on each paint, so
        // invalidating is enough to show the new numbers.
        if (runSettingsDialog(module, window) == IDOK) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
    } else if (x < TESTPLUGIN_MESSAGEBOX_RIGHT) {
        MessageBoxW(window, TEXT("Test item\r\nfor today-host"), TEXT("About"), MB_OK);
    } else {
        launchCalendar(window);
    }
}

LRESULT CALLBACK itemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
        if (!heightPending || !wParam) return 0;
        reinterpret_cast<TODAYLISTITEM*>(wParam)->cyp = TESTPLUGIN_HEIGHT;
        heightPending = false;
        return 1;
    }
    case WM_TODAYCUSTOM_CLEARCACHE:
        return 0;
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
        HDC dc = BeginPaint(window, &ps);
        if (dc) {
            WCHAR label[64];
            labelText(label);
            paintTestItem(module, window, dc, textColour, label);
            EndPaint(window, &ps);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        onTap(window, LOWORD(lParam));
        return 0;
    // The item takes the selection, keeps left and right for itself and
    // leaves up and down to the shell; the action key launches as a tap on
    // the right does.
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
        return TRUE;
    case WM_TODAYCUSTOM_USERNAVIGATION:
        return wParam == VK_LEFT || wParam == VK_RIGHT;
    case WM_TODAYCUSTOM_ACTION:
        launchCalendar(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HANDLE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) module = static_cast<HINSTANCE>(instance);
    // The host has destroyed the item windows by now, so the class can go.
    if (reason == DLL_PROCESS_DETACH) UnregisterClassW(kClassName, module);
    return TRUE;
}

extern "C" HWND WINAPI InitializeCustomItem(TODAYLISTITEM*, HWND parent) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = itemProc;
    windowClass.hInstance = module;
    // The empty brush keeps the system from filling the window with a colour of its own; the
    // background comes from the parent.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // fails harmlessly when an earlier call registered it

    // Both are set before the window is created, because creating a visible window can already
    // send messages to itemProc, which uses them.
    parentWindow = parent;
    heightPending = true;
    // Created with the screen's width and no height; the item only reports the height it wants,
    // through the refresh query.
    HWND window = CreateWindowExW(0, kClassName, TEXT("Test item"), WS_CHILD | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), 0, parent, nullptr, module, nullptr);
    // Asked for before the repaint below, so that paint uses the parent's text colour and not the
    // initial white.
    textColour = COLORREF(SendMessageW(parent, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
    if (window) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    return window;
}
