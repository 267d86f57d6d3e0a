// today-host --window: the screen shown live on the desktop. A pacing thread
// posts a tick to the screen's queue, so every message loop (the host's own,
// a dialog's, a message box's) carries the window along: each tick shows the
// screen, and once the script is done it turns the person's input into the
// stylus and key messages a device would send, and sends the shell's refresh
// query every two seconds.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "command_runner.h"
#include "device_services.h"
#include "host_window.h"
#include "input_event.h"
#include "item_host.h"
#include "modal_tracker.h"
#include "theme.h"
#include "today_keys.h"

namespace today {

struct WindowSettings {
    int dpi = 96;
    std::string pluginName; // for the title
    bool verbose = false;   // every periodic refresh query in the events
};

class WindowSession {
public:
    // The desktop window is open already (DeviceServices::openWindow).
    WindowSession(const WindowSettings& settings, DeviceServices& services, CommandRunner& runner,
                  ItemHost& item, HostWindow& screen, ModalTracker& modals, Theme& theme, std::FILE* err)
        : services_(services), runner_(runner), item_(item), screen_(screen), modals_(modals), theme_(theme),
          err_(err), settings_(settings) {}
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession() { stop(); }

    // Starts the ticks; the screen window must exist.
    void start();
    // From now on input reaches the device and the refresh queries run.
    void beginInteraction();
    // The script goes on (its next line has come): input waits in the
    // window's queue until the next beginInteraction.
    void pauseInteraction() { interacting_ = false; }
    bool interacting() const { return interacting_; }
    // Ends the ticks; the window closes with the session.
    void stop();

    void noteLaunch(const std::string& file, const std::string& parameters);
    // Called, from a tick, when the person closes the window.
    std::function<void()> onClose;
    // Called at the end of every tick, on the loop's thread.
    std::function<void()> onTick;

private:
    void tick();
    void handle(const InputEvent& input);
    void stylus(const InputEvent& input);
    void key(const InputEvent& input);
    void typeText(const std::string& text);
    void rotate();
    void saveScreenshot();
    void refresh();
    void run(Command::Kind kind, const char* source);
    // A key through CommandRunner::key, the one place keys are routed.
    void runKey(const KeyPress& press, const char* source);
    void moveClock(long long seconds);
    void show();
    void updateTitle();

    DeviceServices& services_;
    CommandRunner& runner_;
    ItemHost& item_;
    HostWindow& screen_;
    ModalTracker& modals_;
    Theme& theme_;
    std::FILE* err_;
    WindowSettings settings_;

    std::thread pacer_;
    std::atomic<bool> running_{false};
    std::atomic<bool> tickPending_{false};
    bool interacting_ = false;
    bool closed_ = false;
    std::chrono::steady_clock::time_point nextRefresh_;
    HWND capture_ = nullptr; // the window that took the stylus down
    int lastMinute_ = -1;
    std::string lastLaunch_;
    std::string lastRefresh_;
    std::string lastAction_; // the last of the window's own commands, for the title
    DeviceTime startTime_;   // the device's time when the session began
    std::string title_;
};

} // namespace today
