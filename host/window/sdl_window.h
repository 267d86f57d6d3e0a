// The desktop window that shows the device screen, drawn with SDL: the
// screen's pixels scaled by a whole factor, the mouse as the stylus and the
// keyboard, turned into the host's input events.
#pragma once
#include <cstdint>
#include <string>

#include "desktop_window.h"

struct SDL_Window;

namespace today {

class SdlWindow final : public DesktopWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    // SDL drivers without a display are taken only when SDL_VIDEODRIVER asks
    // for one.
    bool open(const std::string& title, int width, int height, int scale, std::string* error) override;
    void close() override;
    void resize(int width, int height) override;
    void show(const Picture& screen) override;
    void setTitle(const std::string& title) override;
    bool nextInput(InputEvent* event) override;
    std::string libraryVersion() const override;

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
