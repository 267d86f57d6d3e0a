// The desktop window that shows the device screen (--window), as the host
// sees it. It lives in a module of its own, today-host-window.so beside the
// host, loaded only when a run asks for the window: a run without one never
// maps the window's libraries (SDL and the display and sound libraries it
// brings).
#pragma once
#include <string>

#include "input_event.h"
#include "png_writer.h"

namespace today {

class DesktopWindow {
public:
    virtual ~DesktopWindow() = default;

    // False with a message when there is no display to open a window on.
    virtual bool open(const std::string& title, int width, int height, int scale, std::string* error) = 0;
    virtual void close() = 0;
    // The screen turned: the window takes the new size at the same scale.
    virtual void resize(int width, int height) = 0;
    virtual void show(const Picture& screen) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The next input event, without waiting; false when there is none.
    virtual bool nextInput(InputEvent* event) = 0;
    // The version of the library that draws the window (SDL), as loaded.
    virtual std::string libraryVersion() const = 0;
};

// The module's one export: a new window, or null when the module was built
// for another revision of this interface. The caller deletes it.
inline constexpr int kDesktopWindowInterface = 1;
inline constexpr char kDesktopWindowModule[] = "today-host-window.so";
inline constexpr char kDesktopWindowFactory[] = "todayHostNewDesktopWindow";
using DesktopWindowFactory = DesktopWindow* (*)(int interfaceRevision);

} // namespace today
