/*
 * Implements the screen as one popup window whose messages drive both painting and the script. The
 * window procedure is static, so it finds the object through a file-wide pointer that create sets
 * and destroy clears. Steps and ticks are posted as private messages and come out of handle as
 * calls to onStep and onTick. The theme is borrowed and must stay valid while the window can still
 * paint.
 */
#include "host_window.h"

namespace today {

namespace {
// Messages from WM_APP upwards are reserved for applications, so these two do not collide with
// system messages.
constexpr UINT kStepMessage = WM_APP + 1;
constexpr UINT kTickMessage = WM_APP + 2;
const WCHAR kClassName[] = TEXT("TodayHostScreen");
// One screen per process; the window procedure finds its object here.
HostWindow* current = nullptr;
} // namespace

HostWindow::~HostWindow() { destroy(); }

bool HostWindow::create(int width, int height, int titleBarHeight, const Theme* theme, std::string* error) {
    width_ = width;
    height_ = height;
    theme_ = theme;
    // Zero and negative heights both take the system's caption height.
    titleHeight_ = titleBarHeight > 0 ? titleBarHeight : GetSystemMetrics(SM_CYCAPTION);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostWindow::windowProc;
    // No background brush: erasing would only flicker before WM_PAINT draws over it.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        *error = "cannot register the screen's window class (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // Recorded before the window is made, so destroy unregisters the class even if CreateWindowExW
    // fails.
    classRegistered_ = true;
    current = this;
    window_ = CreateWindowExW(0, kClassName, TEXT("Today"), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              width, height, nullptr, nullptr, nullptr, nullptr);
    if (!window_) {
        *error = "cannot create the screen's window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    return true;
}

void HostWindow::destroy() {
    // The window may already be gone, hence the IsWindow test. It has to go before the class,
    // because a class with open windows cannot be unregistered.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
    if (classRegistered_) UnregisterClassW(kClassName, nullptr);
    classRegistered_ = false;
    if (current == this) current = nullptr;
}

void HostWindow::placeItem(HWND item, int height) const {
    if (!item) return;
    MoveWindow(item, 0, titleHeight_, width_, height, TRUE);
    // Painted at once, so whatever the script does next sees the item drawn.
    UpdateWindow(item);
}

void HostWindow::repaintTitleBar() const {
    RECT bar{0, 0, width_, titleHeight_};
    // Only the bar is invalidated; UpdateWindow then paints it at once instead of waiting for the
    // message loop.
    InvalidateRect(window_, &bar, FALSE);
    UpdateWindow(window_);
}

void HostWindow::resize(int width, int height) {
    width_ = width;
    height_ = height;
    MoveWindow(window_, 0, 0, width, height, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

bool HostWindow::postTick() const { return PostMessageW(window_, kTickMessage, 0, 0); }

bool HostWindow::postStep(size_t index) const {
    return PostMessageW(window_, kStepMessage, WPARAM(index), 0);
}

LRESULT CALLBACK HostWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // While CreateWindowExW runs, window_ is still null, so the creation messages take the default
    // path below.
    if (current && current->window_ == window) return current->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT HostWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case TODAYM_GETCOLOR:
        if (wParam == TODAYCOLOR_TEXT) return LRESULT(theme_->textColour());
        if (wParam == TODAYCOLOR_HIGHLIGHT) return LRESULT(RGB(0, 96, 200));
        if (wParam == TODAYCOLOR_HIGHLIGHTEDTEXT) return LRESULT(RGB(255, 255, 255));
        // Colour indexes not listed above get the text colour.
        return LRESULT(theme_->textColour());
    case TODAYM_DRAWWATERMARK:
        return drawBackground(reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
    case kStepMessage:
        // A step that arrives with no handler set is dropped.
        if (onStep) onStep(size_t(wParam));
        return 0;
    case kTickMessage:
        if (onTick) onTick();
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void HostWindow::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    if (!dc) return;
    // BeginPaint limits drawing to the invalid area, so copying the full background is fine for a
    // partial repaint. The title bar is drawn second, since it lies on top.
    BitBlt(dc, 0, 0, width_, height_, theme_->background(), 0, 0, SRCCOPY);
    theme_->paintTitleBar(dc, width_, titleHeight_);
    EndPaint(window_, &ps);
}

// The item asks for the screen's background under its own rectangle; the
// copy comes from where that rectangle lies on the screen, so the item looks
// transparent over the theme.
LRESULT HostWindow::drawBackground(const TODAYDRAWWATERMARKINFO* info) const {
    if (!info || !info->hdc) return FALSE;
    const RECT& rc = info->rc;
    POINT onScreen{rc.left, rc.top};
    // This window is a popup at 0,0, so screen coordinates are also positions in the background
    // picture. If the conversion fails, the item is taken to start right below the title bar: with
    // a bar of 26, a top of 4 reads from row 30.
    if (!info->hwnd || !ClientToScreen(info->hwnd, &onScreen))
        onScreen = POINT{rc.left, rc.top + titleHeight_};
    return BitBlt(info->hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, theme_->background(),
                  onScreen.x, onScreen.y, SRCCOPY);
}

} // namespace today
