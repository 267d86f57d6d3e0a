// The base of a Today item: owns the item's child window and class, carries
// the height, the logo and the host's text colour, and turns every window
// message into one of fifteen virtual handlers.
#pragma once
#include <stdint.h>

#include <todaycmn.h>
#include <windows.h>

class ItemWindow {
public:
    ItemWindow(HINSTANCE instance, const WCHAR* className, const WCHAR* windowName);
    virtual ~ItemWindow();
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void paintLogo(HDC dc);
    virtual void onWindowCreated();
    virtual LRESULT onCreate(LPARAM createData);
    virtual LRESULT onDestroy();
    virtual void paintContent(HDC dc);
    virtual LRESULT onEraseBackground(HDC dc);
    virtual void onQueryRefreshCache(TODAYLISTITEM* descriptor, LRESULT* reply);
    virtual LRESULT onClearCache(TODAYLISTITEM* descriptor);
    virtual LRESULT onTapUp(WPARAM keys, unsigned x, unsigned y);
    virtual LRESULT onTapDown(WPARAM keys, unsigned x, unsigned y);
    virtual void onSettingChange(WPARAM wParam, LPARAM lParam);
    virtual LRESULT onNotify(WPARAM wParam, LPARAM lParam);
    virtual LRESULT onOtherMessage(UINT message, WPARAM wParam, LPARAM lParam);

    ATOM registerClass(WNDPROC windowProc);
    void unregisterClass();
    bool createWindow(HWND parent, DWORD style);
    void show(bool makeVisible);
    void setHeight(int pixels);
    bool loadLogo(int resourceId, int x, int y);

    // Default processing of a message for the item's window, applied to the
    // handle the message came with (during a creation, before the new handle
    // is stored, `window` is null or the previous window).
    LRESULT defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window = nullptr;
    int32_t heightChanged = 0;
    int32_t height = 0;
    int32_t logoX = 0;
    int32_t logoY = 0;
    HWND parentWindow = nullptr;
    HICON logoIcon = nullptr;
    HINSTANCE instance = nullptr;
    const WCHAR* className = nullptr;
    const WCHAR* windowName = nullptr;
    COLORREF textColour = 0;
    // Set by the window procedure for the message being handled.
    HWND messageWindow = nullptr;
};

// The class's window procedure: every message goes to the one item object.
LRESULT CALLBACK itemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
