#include "item_window.h"

#include "calendar_item.h"
#include "data/platform_error.h"
#include "plugin_state.h"

namespace {

// One paint of the window, from BeginPaint to EndPaint.
struct PaintInProgress {
    HWND window;
    PAINTSTRUCT paint;
    HDC dc;
    explicit PaintInProgress(HWND painted) : window(painted), paint(), dc(BeginPaint(painted, &paint)) {}
    PaintInProgress(const PaintInProgress&) = delete;
    PaintInProgress& operator=(const PaintInProgress&) = delete;
    ~PaintInProgress() { EndPaint(window, &paint); }
};
} // namespace

ItemWindow::ItemWindow(HINSTANCE instance_, const WCHAR* className_, const WCHAR* windowName_)
    : instance(instance_), className(className_), windowName(windowName_) {}

ItemWindow::~ItemWindow() {
    if (logoIcon) DestroyIcon(logoIcon);
    logoIcon = nullptr;
}

LRESULT ItemWindow::defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle the message came with: during a creation `window` is still
    // null, or still the window of the previous creation.
    return DefWindowProcW(messageWindow ? messageWindow : window, message, wParam, lParam);
}

LRESULT ItemWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (onCreate(lParam) == -1) return -1;
        return defaultProcessing(message, wParam, lParam);
    case WM_DESTROY:
        onDestroy();
        return 0;
    case WM_PAINT: {
        {
            // Ended also when the content runs out of memory half way, so
            // that the next paint finds the window as usual.
            PaintInProgress paint(window);
            paintLogo(paint.dc);
            paintContent(paint.dc);
        }
        return defaultProcessing(message, wParam, lParam);
    }
    case WM_ERASEBKGND:
        onEraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_WININICHANGE:
        onSettingChange(wParam, lParam);
        return 0;
    case WM_NOTIFY:
        return onNotify(wParam, lParam);
    case WM_LBUTTONDOWN:
        onTapDown(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP:
        onTapUp(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TODAYCUSTOM_CLEARCACHE:
        return onClearCache(reinterpret_cast<TODAYLISTITEM*>(wParam));
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
        auto* descriptor = reinterpret_cast<TODAYLISTITEM*>(wParam);
        LRESULT reply = 0;
        // A host that hands no descriptor gets no height written; the height
        // stays unreported until a query that has one.
        if (heightChanged && descriptor) {
            descriptor->cyp = DWORD(height);
            heightChanged = 0;
            reply = 1;
        }
        // The height is written and its flag cleared: the host must get the
        // reply that says so even when the refresh after it runs out of
        // memory, or it never learns the height of this window.
        endsOnOutOfMemory([&] { onQueryRefreshCache(descriptor, &reply); });
        return reply;
    }
    default:
        return onOtherMessage(message, wParam, lParam);
    }
}

void ItemWindow::paintLogo(HDC dc) {
    if (!logoIcon) return;
    SetBkMode(dc, TRANSPARENT);
    DrawIconEx(dc, logoX, logoY, logoIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

void ItemWindow::onWindowCreated() {
    textColour = COLORREF(SendMessageW(parentWindow, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
}

LRESULT ItemWindow::onCreate(LPARAM) { return 0; }

LRESULT ItemWindow::onDestroy() { return defaultProcessing(WM_DESTROY, 0, 0); }

void ItemWindow::paintContent(HDC) {}

LRESULT ItemWindow::onEraseBackground(HDC dc) {
    TODAYDRAWWATERMARKINFO info = {};
    info.hdc = dc;
    GetClientRect(window, &info.rc);
    info.hwnd = window;
    return SendMessageW(parentWindow, TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
}

void ItemWindow::onQueryRefreshCache(TODAYLISTITEM*, LRESULT*) {}

LRESULT ItemWindow::onClearCache(TODAYLISTITEM*) { return 0; }

LRESULT ItemWindow::onTapUp(WPARAM keys, unsigned x, unsigned y) {
    return defaultProcessing(WM_LBUTTONUP, keys, LPARAM((y << 16) | (x & 0xFFFF)));
}

LRESULT ItemWindow::onTapDown(WPARAM keys, unsigned x, unsigned y) {
    return defaultProcessing(WM_LBUTTONDOWN, keys, LPARAM((y << 16) | (x & 0xFFFF)));
}

void ItemWindow::onSettingChange(WPARAM, LPARAM) {}

LRESULT ItemWindow::onNotify(WPARAM, LPARAM) { return 0; }

LRESULT ItemWindow::onOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcessing(message, wParam, lParam);
}

ATOM ItemWindow::registerClass(WNDPROC windowProc) {
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass);
}

void ItemWindow::unregisterClass() {
    if (instance) UnregisterClassW(className, instance);
}

bool ItemWindow::createWindow(HWND parent, DWORD style) {
    heightChanged = 1;
    parentWindow = parent;
    int width = GetSystemMetrics(SM_CXSCREEN);
    window =
        CreateWindowExW(0, className, windowName, style, 0, 0, width, 0, parent, nullptr, instance, nullptr);
    onWindowCreated();
    return window != nullptr;
}

void ItemWindow::show(bool makeVisible) {
    if (!window) return;
    if (makeVisible) ShowWindow(window, SW_SHOWNORMAL);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void ItemWindow::setHeight(int pixels) { height = pixels; }

bool ItemWindow::loadLogo(int resourceId, int x, int y) {
    if (logoIcon) {
        DestroyIcon(logoIcon);
        logoIcon = nullptr;
    }
    if (instance) {
        logoIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        logoX = x;
        logoY = y;
    }
    return logoIcon != nullptr;
}

LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CalendarItem* item = pluginState.item;
    if (!item) return DefWindowProcW(window, message, wParam, lParam);
    HWND outer = item->messageWindow;
    item->messageWindow = window;
    LRESULT result = 0;
    // An exception must not cross into the host: a text that could not be
    // made ends the message's handling.
    if (!endsOnOutOfMemory([&] { result = item->handleMessage(message, wParam, lParam); })) result = 0;
    item->messageWindow = outer;
    return result;
}
