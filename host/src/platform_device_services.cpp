// DeviceServices over the platform's host interface.
#include <filesystem>

#include "descriptor_lines.h"
#include "desktop_window_module.h"
#include "device_services.h"
#include "library_versions.h"
#include "wce/host.h"

namespace today {

namespace {

// Translates the platform's event kind into the host's own. A new platform kind needs a case here;
// without one, the return after the switch reports it as a Launch.
DeviceEvent::Kind kindOf(wce::host::Event::Kind kind) {
    using K = wce::host::Event::Kind;
    switch (kind) {
    case K::Launch:
        return DeviceEvent::Kind::Launch;
    case K::MessageBoxOpen:
        return DeviceEvent::Kind::MessageBoxOpen;
    case K::MessageBoxClosed:
        return DeviceEvent::Kind::MessageBoxClosed;
    case K::DialogOpen:
        return DeviceEvent::Kind::DialogOpen;
    case K::DialogClosed:
        return DeviceEvent::Kind::DialogClosed;
    case K::StoreQuery:
        return DeviceEvent::Kind::StoreQuery;
    }
    return DeviceEvent::Kind::Launch;
}

// Mostly forwards to the free functions of wce::host, translating their types into the host's own.
// The only state kept in the object is window_.
class PlatformDeviceServices final : public DeviceServices {
public:
    bool openDevice(const std::string& directory, std::string* error) override {
        return wce::host::setDevice(directory, error);
    }
    bool saveDevice(std::string* error) override { return wce::host::saveRegistry(error); }
    void setScreen(int width, int height, int dpi) override { wce::host::setScreen(width, height, dpi); }
    bool setTimeZone(const std::string& zone, std::string* error) override {
        return wce::host::setTimeZone(zone, error);
    }
    bool setLocale(const std::string& tag, std::string* error) override {
        return wce::host::setLocale(tag, error);
    }
    bool freezeClock(const DeviceTime& t, std::string* error) override {
        return wce::host::freezeClock(t.year, t.month, t.day, t.hour, t.minute, t.second, error);
    }
    bool setClock(const DeviceTime& t, std::string* error) override {
        return wce::host::setClock(t.year, t.month, t.day, t.hour, t.minute, t.second, error);
    }
    void advanceClock(int64_t seconds) override { wce::host::advanceClock(seconds); }

    bool isPlatformCall(const std::string& name) override { return wce::host::isPlatformCall(name); }
    bool armFaults(const std::string& spec, std::string* error) override {
        // The host's own calls (queries, taps, sizing, shots) must not use up
        // or take the faults meant for the plug-in and the store.
        wce::host::countModuleCallsOnly(true);
        return wce::host::armFaults(spec, error);
    }
    std::vector<FaultCount> faultCounts() override {
        std::vector<FaultCount> counts;
        for (const auto& fault : wce::host::armedFaults())
            counts.push_back({fault.name, fault.calls, fault.failed});
        return counts;
    }
    void disarmFaults() override { wce::host::disarmFaults(); }
    void enableTrace(const std::string& area) override { wce::host::enableTrace(area); }
    // The platform runs the plug-in on the device clock and screen already.
    void pluginLoaded(HMODULE) override {}

    void setEventSink(std::function<void(const DeviceEvent&)> sink) override {
        // An empty function must be passed on as null. Wrapped in the lambda below it would look
        // like a valid sink, and the first event would throw std::bad_function_call.
        if (!sink) {
            wce::host::setEventSink(nullptr);
            return;
        }
        // The lambda owns the sink, moved into it. Each event is copied field by field into a
        // local DeviceEvent that ends with the call, so a sink that wants to keep it must copy it.
        // A field added to DeviceEvent has to be filled here too.
        wce::host::setEventSink([sink = std::move(sink)](const wce::host::Event& e) {
            DeviceEvent event;
            event.kind = kindOf(e.kind);
            event.window = e.window;
            event.file = e.file;
            event.parameters = e.parameters;
            event.ok = e.ok;
            event.caption = e.caption;
            event.text = e.text;
            event.type = e.type;
            event.result = e.result;
            event.restriction = e.restriction;
            event.count = e.count;
            sink(event);
        });
    }

    std::vector<DeviceObject> liveObjects() override {
        std::vector<DeviceObject> objects;
        for (const auto& o : wce::host::liveObjects())
            objects.push_back({o.kind, o.description, o.id});
        return objects;
    }

    std::string loadProblem() override { return wce::host::lastLoadProblem(); }
    // Follows Linux's /proc/self/exe link to the running program, so the result does not depend on
    // how the program was started. If the link can't be read, the answer is the current folder.
    std::string programDirectory() override {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : self.parent_path().string();
    }
    std::vector<std::pair<std::string, std::string>> libraryVersions() override {
        // The today:: is needed: inside the class the plain name means this method, which would
        // call itself.
        auto versions = today::libraryVersions();
        std::string unused;
        // SDL is listed only when the desktop window can be had. Failing to get it is no error
        // here, so the message is dropped. window_ is left alone.
        if (DesktopWindow* window = desktopWindow(programDirectory(), &unused))
            versions.emplace_back("SDL", window->libraryVersion());
        return versions;
    }

    bool openWindow(const std::string& title, int width, int height, int scale, std::string* error) override {
        // When desktopWindow gives null, window_ is null too, and the window methods below do
        // nothing.
        window_ = desktopWindow(programDirectory(), error);
        return window_ && window_->open(title, width, height, scale, error);
    }
    void resizeWindow(int width, int height) override {
        if (window_) window_->resize(width, height);
    }
    void showScreen(const Picture& screen) override {
        if (window_) window_->show(screen);
    }
    void setWindowTitle(const std::string& title) override {
        if (window_) window_->setTitle(title);
    }
    // False without a window, so a loop that runs while events come ends at once.
    bool nextInput(InputEvent* event) override { return window_ && window_->nextInput(event); }
    void closeWindow() override {
        if (window_) window_->close();
    }
    // The caller owns the returned source and can hand it to a ScriptStream.
    std::unique_ptr<LineSource> linesAsTheyCome(const std::string& script, std::string* error) override {
        return DescriptorLines::open(script, error);
    }

private:
    // Not owned, so it is never deleted here. Null until openWindow sets it, which is why the
    // methods above test it.
    DesktopWindow* window_ = nullptr; // once --window asked for it
};

} // namespace

// Built on the first call and kept to the end of the program. Every caller shares the one object,
// and with it the window.
DeviceServices& deviceServices() {
    static PlatformDeviceServices services;
    return services;
}

} // namespace today
