// The desktop window that shows the device screen, drawn with SDL: the
// screen's pixels scaled by a whole factor, the mouse as the stylus and the
// keyboard, turned into the host's input events.
#pragma once
#include <cstdint>
#include <string>

#include "input_event.h"
#include "png_writer.h"

struct SDL_Window;

namespace today {

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // False with a message when SDL has no display to open a window on (a
    // driver without one is taken only when SDL_VIDEODRIVER asks for it).
    bool open(const std::string& title, int width, int height, int scale, std::string* error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // The screen turned: the window takes the new size at the same scale.
    void resize(int width, int height);
    void show(const Picture& screen);
    void setTitle(const std::string& title);
    // The next input event, without waiting; false when there is none.
    bool nextInput(InputEvent* event);

    // The SDL library's version, as loaded.
    static std::string libraryVersion();

private:
    bool translate(const void* sdlEvent, InputEvent* event);

    SDL_Window* window_ = nullptr;
    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    bool stylusDown_ = false;
    bool startedVideo_ = false;
};

} // namespace today
