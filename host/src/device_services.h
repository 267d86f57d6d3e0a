// Everything the host needs that has no Windows API: the emulated device
// (folder, screen, zone, locale, clock), fault injection, tracing, the
// platform's event stream and the live-object report. The rest of the host
// talks to the plug-in and the screen through the Windows API only, so a
// build against a real SDK replaces just this interface.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device_time.h"
#include "input_event.h"
#include "line_source.h"
#include "png_writer.h"
#include "windows.h"

namespace today {

struct DeviceEvent {
    enum class Kind { Launch, MessageBoxOpen, MessageBoxClosed, DialogOpen, DialogClosed, StoreQuery };
    Kind kind = Kind::Launch;
    HWND window = nullptr; // the message box or dialog
    std::string file;
    std::string parameters;
    bool ok = true;
    std::string caption;
    std::string text;
    unsigned type = 0;
    long long result = 0;
    std::string restriction;
    long count = 0;
};

struct DeviceObject {
    std::string kind;
    std::string description;
    uint64_t id = 0;
};

struct FaultCount {
    std::string name;
    long calls = 0;
    long failed = 0;
};

class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    // Opens (and creates) the device folder; a malformed registry is refused
    // with a message naming its line and left as it was.
    virtual bool openDevice(const std::string& directory, std::string* error) = 0;
    // At the end of the run: the device's registry saved and on disk. False
    // with what could not be saved and why, also for a change that could
    // not be saved earlier in the run. A device whose registry saves itself
    // has nothing to do here.
    virtual bool saveDevice(std::string* /*error*/) { return true; }
    virtual void setScreen(int width, int height, int dpi) = 0;
    virtual bool setTimeZone(const std::string& zone, std::string* error) = 0;
    virtual bool setLocale(const std::string& tag, std::string* error) = 0;
    virtual bool freezeClock(const DeviceTime& time, std::string* error) = 0;
    virtual bool setClock(const DeviceTime& time, std::string* error) = 0;
    virtual void advanceClock(int64_t seconds) = 0;

    virtual bool isPlatformCall(const std::string& name) = 0;
    virtual bool armFaults(const std::string& spec, std::string* error) = 0;
    // Each armed name with the calls it counted and how many of them failed.
    virtual std::vector<FaultCount> faultCounts() = 0;
    virtual void disarmFaults() = 0;
    virtual void enableTrace(const std::string& area) = 0;
    // The plug-in library is loaded and its entry point has run; its entry 240
    // has not been called yet.
    virtual void pluginLoaded(HMODULE module) = 0;

    // The sink is called synchronously, on the thread that caused the event.
    virtual void setEventSink(std::function<void(const DeviceEvent&)> sink) = 0;
    virtual std::vector<DeviceObject> liveObjects() = 0;
    // Why the last library load failed, in words; empty where the system
    // tells only an error code.
    virtual std::string loadProblem() { return {}; }

    // Where today-host itself lies on the machine, for the files beside it.
    virtual std::string programDirectory() = 0;
    // (name, version) of the libraries under the platform and the store.
    virtual std::vector<std::pair<std::string, std::string>> libraryVersions() = 0;

    // The desktop window that shows the screen (--window), scale desktop
    // pixels to a device pixel. False with a message when there is no display
    // or this build has no window. A build without one keeps the other
    // window calls as they are here: they do nothing.
    virtual bool openWindow(const std::string& title, int width, int height, int scale,
                            std::string* error) = 0;
    virtual void resizeWindow(int /*width*/, int /*height*/) {}
    virtual void showScreen(const Picture& /*screen*/) {}
    virtual void setWindowTitle(const std::string& /*title*/) {}
    // The person's next input, in screen pixels, without waiting; false when there is none.
    virtual bool nextInput(InputEvent* /*event*/) { return false; }
    virtual void closeWindow() {}
    // A script read as it runs ("-" for standard input, or a named pipe),
    // for the window: its lines taken as they come, without waiting, so the
    // window goes on meanwhile. Null with why when it cannot be opened; null
    // with nothing said where the build reads such a script only by waiting.
    virtual std::unique_ptr<LineSource> linesAsTheyCome(const std::string& /*script*/,
                                                        std::string* /*error*/) {
        return nullptr;
    }
};

// The services of this build.
DeviceServices& deviceServices();

} // namespace today
