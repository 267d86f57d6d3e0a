#include "sdl_window.h"

#include "app_icon.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace today {

namespace {

// A variable that is set but empty counts as not set.
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL falls back to a window nobody can see when there is no display; that
// is only wanted when SDL_VIDEODRIVER asks for it (the tests run that way).
bool withoutDisplay(const char* driver) {
    // An explicitly chosen driver is accepted whatever it is, even one that shows nothing.
    if (set("SDL_VIDEODRIVER")) return false;
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

const char kNoDisplay[] = "--window needs a display, and there is none (neither DISPLAY nor WAYLAND_DISPLAY "
                          "leads to one); run without --window for the pictures and events alone";

// What the display libraries write to standard error while SDL looks for a
// display ("XDG_RUNTIME_DIR is invalid or not set"), held back so that the
// host's own message comes first; released, it comes after.
class HeldStandardError {
public:
    HeldStandardError() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? dup(2) : -1;
        if (saved_ >= 0) dup2(fileno(file_), 2);
    }
    ~HeldStandardError() { release(); }

    // Standard error back as it was; the text written to it meanwhile,
    // without its last line end.
    std::string release() {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buffer[1024];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0 && text.size() < 8192;)
                text.append(buffer, n);
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Room the window's frame and title bar take beyond its picture.
constexpr int kFrameHeight = 40;

// The largest scale up to ASKED at which a WIDTH x HEIGHT screen's window
// fits the display's usable area (1 when none does); a smaller one is said.
int fittedScale(int width, int height, int asked) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return asked;
    int scale = asked;
    while (scale > 1 && (width * scale > usable.w || height * scale + kFrameHeight > usable.h))
        --scale;
    if (scale != asked)
        std::fprintf(stderr,
                     "today-host: at scale %d the window would be %dx%d, more than the display's %dx%d; "
                     "it is shown at scale %d\n",
                     asked, width * asked, height * asked, usable.w, usable.h, scale);
    return scale;
}

} // namespace

SdlWindow::~SdlWindow() { close(); }

std::string SdlWindow::libraryVersion() const {
    SDL_version v{};
    SDL_GetVersion(&v);
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

bool SdlWindow::open(const std::string& title, int width, int height, int scale, std::string* error) {
    // Asking SDL with nothing to find only adds its own complaints.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        *error = kNoDisplay;
        return false;
    }
    // The screen is copied into the window's own surface. SDL would otherwise
    // put a GL renderer behind that surface, which on a machine without a GPU
    // starts a software rasteriser with its threads for a few hundred pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    HeldStandardError held;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string said = held.release();
        *error = std::string(kNoDisplay) + " (" + SDL_GetError() + (said.empty() ? "" : "; " + said) + ")";
        // What SDL set up on the way (its D-Bus connection) goes with it.
        SDL_Quit();
        return false;
    }
    const std::string said = held.release();
    startedVideo_ = true;
    if (withoutDisplay(SDL_GetCurrentVideoDriver())) {
        *error = std::string(kNoDisplay) + (said.empty() ? "" : " (" + said + ")");
        close();
        return false;
    }
    if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
    scale_ = fittedScale(width, height, scale);
    width_ = width;
    height_ = height;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale_,
                               height * scale_, 0);
    if (!window_) {
        *error = std::string("cannot open the window: ") + SDL_GetError();
        close();
        return false;
    }
    Picture icon = applicationIcon();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGB888)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_StartTextInput();
    return true;
}

// Works from any stage open reached: the window goes before the video subsystem it depends on, and
// resetting both members makes a repeated call, such as the destructor's, do nothing.
void SdlWindow::close() {
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (startedVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        startedVideo_ = false;
    }
}

void SdlWindow::resize(int width, int height) {
    if (!window_) return;
    // translate clamps to these, so they must follow the turn or the stylus would be held to the
    // old screen's edges.
    width_ = width;
    height_ = height;
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
}

void SdlWindow::show(const Picture& screen) {
    if (!window_ || screen.pixels.empty()) return;
    // Fetched anew for every picture, because a change of window size makes the earlier surface
    // invalid.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    // The picture's words are 0x00RRGGBB, which is SDL's RGB888.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.pixels.data()), screen.width,
                                           screen.height, 32, screen.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    SDL_Rect to{0, 0, screen.width * scale_, screen.height * scale_};
    SDL_BlitScaled(source, nullptr, target, &to);
    // The surface only borrowed the picture's pixels, so this frees the wrapper and leaves them
    // with the caller.
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindow::nextInput(InputEvent* event) {
    if (!window_) return false;
    SDL_Event e;
    // Events that translate refuses are dropped here, so one call may consume several; false means
    // the queue has run dry.
    while (SDL_PollEvent(&e))
        if (translate(&e, event)) return true;
    return false;
}

bool SdlWindow::translate(const void* raw, InputEvent* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    using K = InputEvent::Kind;
    auto at = [&](int x, int y, K kind) {
        *event = InputEvent{};
        event->kind = kind;
        event->x = std::clamp(x / scale_, 0, width_ - 1);
        event->y = std::clamp(y / scale_, 0, height_ - 1);
        return true;
    };
    auto key = [&](InputEvent::Key which) {
        *event = InputEvent{};
        event->kind = K::Key;
        event->key = which;
        event->shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        return true;
    };
    switch (e.type) {
    case SDL_QUIT:
        *event = InputEvent{};
        event->kind = K::Close;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            *event = InputEvent{};
            event->kind = K::Close;
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        stylusDown_ = true;
        return at(e.button.x, e.button.y, K::StylusDown);
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !stylusDown_) return false;
        stylusDown_ = false;
        return at(e.button.x, e.button.y, K::StylusUp);
    case SDL_MOUSEMOTION:
        if (!stylusDown_) return false;
        return at(e.motion.x, e.motion.y, K::StylusMove);
    case SDL_TEXTINPUT:
        *event = InputEvent{};
        event->kind = K::Text;
        event->text = e.text.text;
        return true;
    case SDL_KEYDOWN: {
        const SDL_Keycode code = e.key.keysym.sym;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER) return key(InputEvent::Key::Enter);
        if (code == SDLK_ESCAPE) return key(InputEvent::Key::Escape);
        if (code == SDLK_BACKSPACE) return key(InputEvent::Key::Backspace);
        if (code == SDLK_TAB) return key(InputEvent::Key::Tab);
        if (code == SDLK_UP) return key(InputEvent::Key::Up);
        if (code == SDLK_DOWN) return key(InputEvent::Key::Down);
        if (code == SDLK_LEFT) return key(InputEvent::Key::Left);
        if (code == SDLK_RIGHT) return key(InputEvent::Key::Right);
        if (code == SDLK_END) return key(InputEvent::Key::End);
        if (code == SDLK_DELETE) return key(InputEvent::Key::Delete);
        if (code == SDLK_F5) return key(InputEvent::Key::Refresh);
        if (code == SDLK_F6) return key(InputEvent::Key::ClearCache);
        if (code == SDLK_F7) return key(InputEvent::Key::Reload);
        if (code == SDLK_F8) return key(InputEvent::Key::Rebuild);
        if (code == SDLK_PAGEDOWN) return key(InputEvent::Key::ClockForward);
        if (code == SDLK_PAGEUP) return key(InputEvent::Key::ClockBack);
        if (code == SDLK_HOME) return key(InputEvent::Key::ClockStart);
        if (code == SDLK_s && ctrl) return key(InputEvent::Key::SaveScreenshot);
        // R turns the screen unless it is typing into a dialog; the host decides.
        if (code == SDLK_r && !ctrl) return key(InputEvent::Key::Rotate);
        return false;
    }
    default:
        return false;
    }
}

} // namespace today

extern "C" __attribute__((visibility("default"))) today::DesktopWindow*
todayHostNewDesktopWindow(int revision) {
    return revision == today::kDesktopWindowInterface ? new today::SdlWindow : nullptr;
}
