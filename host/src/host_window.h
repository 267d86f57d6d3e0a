// The Today screen's own window: full screen, top level, the parent of the
// item. It paints the title bar and the theme, answers the item's colour and
// background requests, and carries the script's steps through its queue.
#pragma once
#include <functional>
#include <string>

#include "theme.h"
#include "todaycmn.h"
#include "windows.h"

namespace today {

class HostWindow {
public:
    HostWindow() = default;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();

    // titleBarHeight 0 takes the system's caption height.
    bool create(int width, int height, int titleBarHeight, const Theme* theme, std::string* error);
    void destroy();
    HWND handle() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int titleBarHeight() const { return titleHeight_; }

    // The item sits below the title bar at the screen's width.
    void placeItem(HWND item, int height) const;
    // After the clock moved: the title bar shows the device's time.
    void repaintTitleBar() const;

    // The screen turned: the window takes the new size; the caller places the item again.
    void resize(int width, int height);

    // Steps arrive one at a time through the message queue, so that a modal
    // loop opened by one step dispatches the next.
    bool postStep(size_t index) const;
    std::function<void(size_t)> onStep;
    // Ticks of the desktop window; the only call that may come from another thread.
    bool postTick() const;
    std::function<void()> onTick;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    LRESULT drawBackground(const TODAYDRAWWATERMARKINFO* info) const;

    HWND window_ = nullptr;
    const Theme* theme_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int titleHeight_ = 0;
    bool classRegistered_ = false;
};

} // namespace today
