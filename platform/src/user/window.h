// A window as the window manager keeps it: one handle-table object per
// window, linked into the tree of its parent's children (z-order, top first)
// or into the list of top-level windows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "windows.h"

namespace wce::user {

struct WindowClass;
struct DialogState;
class Control;

// Messages the window manager sends that the public headers do not name.
constexpr UINT kWmWindowPosChanging = 0x0046;
constexpr UINT kWmNcPaint = 0x0085;
constexpr UINT kWmNcLButtonDown = 0x00A1;
constexpr UINT kWmNcLButtonUp = 0x00A2;
// WINDOWPOS flags telling DefWindowProcW not to send WM_SIZE / WM_MOVE.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// The record WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED point at.
struct WindowPos {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct WindowObject : HandleObject {
    static constexpr HandleKind kKind = HandleKind::Window;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override;
    WindowObject();
    ~WindowObject() override;

    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // top of the z-order first
    RECT rect{0, 0, 0, 0};      // in the parent's client coordinates; the screen for top-level windows
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra; // cbWndExtra bytes
    std::u16string text;

    // Paint state: the bounding box of what is invalid, in client coordinates.
    bool hasUpdate = false;
    RECT update{0, 0, 0, 0};
    bool erasePending = false; // WM_ERASEBKGND still owed to this update
    bool eraseRefused = false; // the last erase answered 0: BeginPaint reports fErase
    bool framePending = false; // the caption or border needs drawing

    bool created = false; // WM_NCCREATE has been answered
    bool destroying = false;

    std::unique_ptr<DialogState> dialog;
    std::unique_ptr<Control> control;
};

WindowObject* findWindow(HWND window);
// Sets ERROR_INVALID_WINDOW_HANDLE when the handle is not a live window.
WindowObject* checkWindow(HWND window);

// Top-level windows, top of the z-order first.
std::vector<HWND>& topLevelWindows();

// Geometry helpers, all in screen coordinates.
RECT clientRectOf(const WindowObject& w); // client area in the window's own client coordinates
POINT windowOriginOnScreen(const WindowObject& w);
POINT clientOriginOnScreen(const WindowObject& w);
RECT windowRectOnScreen(const WindowObject& w);
RECT clientRectOnScreen(const WindowObject& w);
// The caption's Done button, in window coordinates; empty without one.
RECT captionOkButton(const WindowObject& w);
// Offsets of the client area inside the window rectangle (caption, borders).
RECT nonClientInsets(DWORD style);
// Shown, and every ancestor shown as well.
bool reallyVisible(const WindowObject& w);
HWND topLevelOf(HWND window);
// What the window can draw on: its client area on screen cut by its
// ancestors' client areas and the screen; empty when not really visible.
RECT visibleClientOnScreen(const WindowObject& w);
// Rectangles of shown top-level windows above the window's top-level ancestor.
std::vector<RECT> coveringWindows(const WindowObject& w);

} // namespace wce::user
