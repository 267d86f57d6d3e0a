#include "window_session.h"

#include <ctime>
#include <filesystem>

#include "dialog_controls.h"
#include "screen_capture.h"
#include "utf.h"

namespace today {

namespace {

constexpr auto kTickPeriod = std::chrono::milliseconds(33);
// The Today shell asks its items whether to refresh this often.
constexpr auto kRefreshPeriod = std::chrono::seconds(2);

LPARAM clientPoint(HWND window, POINT screen) {
    ScreenToClient(window, &screen);
    return MAKELPARAM(screen.x, screen.y);
}

Command commandOf(Command::Kind kind, const char* source) {
    Command c;
    c.kind = kind;
    c.source = source;
    c.where = "the window";
    return c;
}

// The desktop's time, not the device's: when the item was last asked.
std::string clockText() {
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&now));
    return text;
}

DeviceTime localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DeviceTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

constexpr long long kHour = 3600, kDay = 86400;

} // namespace

void WindowSession::start() {
    if (running_) return;
    running_ = true;
    startTime_ = localTime();
    screen_.onTick = [this] { tick(); };
    // Only posting crosses threads; everything else happens on the loop's thread.
    pacer_ = std::thread([this] {
        while (running_) {
            std::this_thread::sleep_for(kTickPeriod);
            if (running_ && !tickPending_.exchange(true) && !screen_.postTick()) tickPending_ = false;
        }
    });
}

void WindowSession::beginInteraction() {
    if (interacting_) return;
    interacting_ = true;
    nextRefresh_ = std::chrono::steady_clock::now() + kRefreshPeriod;
    updateTitle();
}

void WindowSession::stop() {
    running_ = false;
    if (pacer_.joinable()) pacer_.join();
    screen_.onTick = nullptr;
    services_.closeWindow();
}

void WindowSession::noteLaunch(const std::string& file, const std::string& parameters) {
    lastLaunch_ = parameters.empty() ? file : file + " " + parameters;
}

void WindowSession::tick() {
    tickPending_ = false;
    if (closed_) return;
    if (interacting_) {
        // A tap's messages go through the queue while keys are delivered at
        // once; what follows a stylus down or up waits for the next tick, so
        // it arrives after the tap.
        InputEvent input;
        while (!closed_ && services_.nextInput(&input)) {
            handle(input);
            if (input.kind == InputEvent::Kind::StylusDown || input.kind == InputEvent::Kind::StylusUp) break;
        }
        if (closed_) return;
        if (std::chrono::steady_clock::now() >= nextRefresh_) {
            nextRefresh_ = std::chrono::steady_clock::now() + kRefreshPeriod;
            refresh();
        }
    }
    // The title bar shows the device's minutes; a running clock moves them.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (now.wMinute != lastMinute_) {
        if (lastMinute_ >= 0) screen_.repaintTitleBar();
        lastMinute_ = now.wMinute;
    }
    show();
    updateTitle();
    if (onTick) onTick();
}

void WindowSession::handle(const InputEvent& input) {
    using K = InputEvent::Kind;
    switch (input.kind) {
    case K::StylusDown:
    case K::StylusMove:
    case K::StylusUp:
        stylus(input);
        break;
    case K::Key:
        key(input);
        break;
    case K::Text:
        typeText(input.text);
        break;
    case K::Close:
        closed_ = true;
        if (onClose) onClose();
        break;
    }
}

// Input is posted, as the device's touch driver does, so a tap that opens a
// modal runs the modal's loop from the queue rather than inside this tick.
void WindowSession::stylus(const InputEvent& input) {
    const POINT point{input.x, input.y};
    if (input.kind == InputEvent::Kind::StylusDown) {
        HWND top = nullptr;
        if (modals_.any()) {
            top = modals_.top().window;
        } else if (item_.window()) {
            RECT r{};
            if (GetWindowRect(item_.window(), &r) && PtInRect(&r, point)) top = item_.window();
        }
        capture_ = top ? windowAt(top, point) : nullptr;
        if (capture_) PostMessageW(capture_, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(capture_, point));
        return;
    }
    // Moves and the lift go to the window that took the stylus down.
    if (!capture_ || !IsWindow(capture_)) {
        capture_ = nullptr;
        return;
    }
    if (input.kind == InputEvent::Kind::StylusMove) {
        PostMessageW(capture_, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(capture_, point));
    } else {
        PostMessageW(capture_, WM_LBUTTONUP, 0, clientPoint(capture_, point));
        capture_ = nullptr;
    }
}

void WindowSession::key(const InputEvent& input) {
    using Key = InputEvent::Key;
    using CK = Command::Kind;
    const bool shiftPressed = input.shift;
    static const struct {
        Key input;
        KeyPress::Key device;
    } deviceKeys[] = {{Key::Enter, KeyPress::Key::Enter},
                      {Key::Escape, KeyPress::Key::Escape},
                      {Key::Backspace, KeyPress::Key::Backspace},
                      {Key::Tab, KeyPress::Key::Tab},
                      {Key::Up, KeyPress::Key::Up},
                      {Key::Down, KeyPress::Key::Down},
                      {Key::Left, KeyPress::Key::Left},
                      {Key::Right, KeyPress::Key::Right},
                      {Key::End, KeyPress::Key::End},
                      {Key::Delete, KeyPress::Key::Delete},
                      // Home moves the clock, except in a modal, whose control has it.
                      {Key::ClockStart, KeyPress::Key::Home}};
    for (const auto& k : deviceKeys) {
        if (k.input != input.key) continue;
        KeyPress press;
        press.key = k.device;
        press.shift = shiftPressed;
        if (modals_.any()) {
            runKey(press, "the window's keyboard");
            return;
        }
        // Outside a modal only the Today screen's own keys mean something.
        if (navigationKeyOf(press)) {
            runKey(press, "the window's keyboard");
            return;
        }
        break;
    }
    const Key key = input.key;
    switch (key) {
    case Key::ClearCache:
        run(CK::ClearCache, "F6");
        lastAction_ = "cache cleared";
        break;
    case Key::Reload:
        run(CK::Reload, "F7");
        lastRefresh_ = clockText();
        lastAction_ = "reloaded";
        break;
    case Key::Rebuild:
        // The shell asks the new window for its height at once.
        run(CK::Rebuild, "F8");
        run(CK::Query, "F8");
        lastAction_ = "rebuilt";
        break;
    case Key::ClockForward:
        moveClock(shiftPressed ? kDay : kHour);
        break;
    case Key::ClockBack:
        moveClock(shiftPressed ? -kDay : -kHour);
        break;
    case Key::ClockStart: {
        std::string error;
        if (services_.setClock(startTime_, &error)) {
            screen_.repaintTitleBar();
            lastAction_ = "clock back to the start";
        }
        break;
    }
    case Key::Refresh:
        run(CK::Query, "F5");
        lastRefresh_ = clockText();
        break;
    case Key::Rotate:
        // In a dialog the letter is typing, not a turn of the screen.
        if (!modals_.any()) rotate();
        break;
    case Key::SaveScreenshot:
        saveScreenshot();
        break;
    default:
        break;
    }
}

// Typing goes where a key goes, one character at a time.
void WindowSession::typeText(const std::string& text) {
    if (!modals_.any()) return;
    for (char16_t unit : toUtf16(text)) {
        KeyPress press;
        press.character = WCHAR(unit);
        runKey(press, "typing");
    }
}

// Portrait becomes landscape and back: the device's screen, the theme and
// the window take the turned size, and the item is laid out again at the
// new width, so its next paint follows.
void WindowSession::rotate() {
    const int width = screen_.height(), height = screen_.width();
    services_.setScreen(width, height, settings_.dpi);
    if (!theme_.resize(width, height)) {
        std::fprintf(err_, "today-host: cannot make the turned screen's background; the screen stays\n");
        services_.setScreen(height, width, settings_.dpi);
        theme_.resize(height, width);
        return;
    }
    screen_.resize(width, height);
    if (item_.window()) screen_.placeItem(item_.window(), item_.height());
    services_.resizeWindow(width, height);
}

void WindowSession::saveScreenshot() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "today-%Y%m%d-%H%M%S", std::localtime(&now));
    // Saves within the same second are numbered, so none overwrites another.
    std::string name = std::string(stamp) + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    std::string error;
    if (runner_.writeScreen(name, &error))
        std::fprintf(err_, "today-host: the screen is in %s\n", name.c_str());
    else
        std::fprintf(err_, "today-host: cannot save the screen: %s\n", error.c_str());
}

void WindowSession::refresh() {
    runner_.periodicQuery(settings_.verbose);
    lastRefresh_ = clockText();
}

void WindowSession::run(Command::Kind kind, const char* source) {
    Command command = commandOf(kind, source);
    CommandFailure ignored;
    runner_.run(command, &ignored);
}

void WindowSession::runKey(const KeyPress& press, const char* source) {
    Command command = commandOf(Command::Kind::Key, source);
    command.key = press;
    CommandFailure ignored;
    runner_.run(command, &ignored);
}

// The clock goes forward as 'advance' moves it and back as 'set-clock' sets it.
void WindowSession::moveClock(long long seconds) {
    std::string error;
    if (seconds > 0) {
        services_.advanceClock(seconds);
    } else if (!services_.setClock(addSeconds(localTime(), seconds), &error)) {
        std::fprintf(err_, "today-host: cannot set the clock back: %s\n", error.c_str());
        return;
    }
    screen_.repaintTitleBar();
    const long long step = seconds < 0 ? -seconds : seconds;
    lastAction_ = std::string("clock ") + (seconds < 0 ? "-" : "+") + (step == kDay ? "1d" : "1h");
}

void WindowSession::show() {
    Picture picture;
    std::string error;
    if (captureWindow(nullptr, screen_.width(), screen_.height(), &picture, &error))
        services_.showScreen(picture);
}

void WindowSession::updateTitle() {
    std::string title = "today-host: " + settings_.pluginName;
    // The device's clock to the minute: the title is set only when it changes.
    const std::string now = deviceTimeText(localTime());
    title += " | " + now.substr(0, 10) + " " + now.substr(11, 5);
    if (runner_.itemSelected()) title += " | selected";
    if (!lastAction_.empty()) title += " | " + lastAction_;
    if (!lastRefresh_.empty()) title += " | refreshed " + lastRefresh_;
    if (!lastLaunch_.empty()) title += " | launched " + lastLaunch_;
    if (title != title_) {
        title_ = title;
        services_.setWindowTitle(title);
    }
}

} // namespace today
