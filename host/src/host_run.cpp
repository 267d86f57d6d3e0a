#include "host_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/standard_output.h"
#include "command_runner.h"
#include "config_file.h"
#include "device_calendar.h"
#include "device_services.h"
#include "dialog_controls.h"
#include "event_writer.h"
#include "host_window.h"
#include "item_host.h"
#include "modal_tracker.h"
#include "objbase.h"
#include "options.h"
#include "script.h"
#include "theme.h"
#include "utf.h"
#include "window_session.h"

namespace today {

namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one both come back as "", so callers need only one test.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultDevice() {
    return (fs::path(userFolder("XDG_STATE_HOME", ".local/state")) / "varnotoday" / "device").string();
}

// $TZ may be ":Europe/Berlin" or a path into the zone database; without it
// the machine's /etc/localtime names the zone.
std::string defaultTimeZone() {
    std::string zone = environment("TZ");
    if (!zone.empty() && zone[0] == ':') zone = zone.substr(1);
    if (zone.empty()) {
        std::error_code ec;
        // A failed read sets ec and yields an empty path, so the first line of /etc/timezone is
        // tried next. If that file is missing too, zone stays empty and ends up as UTC.
        zone = fs::read_symlink("/etc/localtime", ec).string();
        if (ec) {
            std::ifstream file("/etc/timezone");
            std::getline(file, zone);
        }
    }
    // Nine is the length of "zoneinfo/": /usr/share/zoneinfo/Europe/Berlin becomes Europe/Berlin.
    // A plain zone name has no such part and passes unchanged.
    if (size_t at = zone.find("zoneinfo/"); at != std::string::npos) zone = zone.substr(at + 9);
    return zone.empty() ? "UTC" : zone;
}

std::string defaultLocale() {
    // The first variable that is not empty decides, even when it only leads to the en-US fallback.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        std::string value = environment(name);
        if (value.empty()) continue;
        // Cuts the encoding and modifier: de_DE.UTF-8 becomes de_DE, and C.UTF-8 becomes C, which
        // then maps to en-US. Without either mark find_first_of gives npos and the whole value
        // stays.
        value = value.substr(0, value.find_first_of(".@"));
        if (value == "C" || value == "POSIX" || value.empty()) return "en-US";
        return value;
    }
    return "en-US";
}

bool readScript(const std::string& name, std::string* text) {
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

// Standard input and pipes are read as the script runs; a file is read whole
// first, so a bad line stops the run before the device is touched.
bool readsAsItRuns(const std::string& name) {
    if (name == "-") return true;
    std::error_code ec;
    const fs::file_status status = fs::status(name, ec);
    return !ec && (fs::is_fifo(status) || fs::is_character_file(status) || fs::is_socket(status));
}

Command implicitQuery() {
    std::vector<Command> implicit;
    std::string unused;
    parseCommand("query", &implicit, &unused);
    implicit.front().where = "(no commands)";
    return implicit.front();
}

// The host's hold on the store's library: kept from the registration to the
// end of the run, so that the item's first use of the store finds it loaded
// instead of loading it (and libical) a second time.
class StoreLibrary {
public:
    StoreLibrary() = default;
    StoreLibrary(const StoreLibrary&) = delete;
    StoreLibrary& operator=(const StoreLibrary&) = delete;
    ~StoreLibrary() { release(); }
    void hold(HMODULE module) {
        release();
        module_ = module;
    }
    void release() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }

private:
    HMODULE module_ = nullptr;
};

// The store finds its calendar in the device registry; its library registers
// its COM classes when it lies beside the host.
void prepareStore(const std::string& calendar, const std::string& programDirectory, std::FILE* err,
                  StoreLibrary* library) {
    if (!calendar.empty()) recordCalendar(calendar, err);
    const fs::path store = fs::path(programDirectory) / "pimstore.dll";
    std::error_code ec;
    if (!fs::exists(store, ec)) return;
    HMODULE module = LoadLibraryW(toUtf16(store.string()).c_str());
    if (!module) {
        std::fprintf(err, "today-host: cannot load the store %s\n", store.string().c_str());
        return;
    }
    using RegisterServer = HRESULT(WINAPI*)();
    if (auto registerServer = reinterpret_cast<RegisterServer>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "DllRegisterServer")))) {
        if (registerServer() < 0) std::fprintf(err, "today-host: the store did not register itself\n");
    }
    library->hold(module);
}

class Run {
public:
    Run(std::FILE* out, std::FILE* err) : out_(out), err_(err), events_(out) {}
    int main(const std::vector<std::string>& arguments, std::istream& in);

private:
    int setUp(const Options& o, const ScriptResult& script);
    std::string pluginPath(const Options& o) {
        return o.plugin.empty() ? (fs::path(services_.programDirectory()) / "VarnoToday.dll").string()
                                : o.plugin;
    }
    void onDeviceEvent(const DeviceEvent& e);
    void onStep(size_t index);
    bool readNextCommand();
    void lookForLine();
    void finish();
    void requestClose();
    int tearDown(int exitCode);
    int fail(int code, const std::string& message) {
        std::fprintf(err_, "today-host: %s\n", message.c_str());
        return code;
    }

    std::FILE* out_;
    std::FILE* err_;
    EventWriter events_;
    DeviceServices& services_ = deviceServices();
    Theme theme_;
    HostWindow screen_;
    ItemHost item_;
    ModalTracker modals_;
    std::unique_ptr<CommandRunner> runner_;
    std::unique_ptr<WindowSession> window_;
    bool interactive_ = false; // --window without --exit: the window stays after the script
    bool closing_ = false;     // the person closed the window
    StoreLibrary store_;
    std::vector<Command> commands_;
    std::unique_ptr<std::ifstream> scriptPipe_;
    std::unique_ptr<ScriptStream> scriptStream_; // the rest of the script, read as it runs
    bool awaitingLine_ = false;                  // with the window: until the next line comes
    std::set<uint64_t> aliveBefore_;
    bool stopped_ = false;
    int exitCode_ = 0;
    int closeAttempts_ = 0;
};

int Run::main(const std::vector<std::string>& arguments, std::istream& in) {
    auto isPlatformCall = [this](const std::string& name) { return services_.isPlatformCall(name); };
    // The configuration file's settings go first, so the command line wins;
    // checked alone first, so that a fault in them names the file's line.
    const ConfigFile config = readConfigFile(configFilePath());
    if (!config.error.empty()) return fail(2, config.error);
    if (OptionsResult alone = parseOptions(config.arguments, isPlatformCall); !alone.error.empty())
        return fail(2, configFilePath() + ": " + alone.error);
    std::vector<std::string> all = config.arguments;
    all.insert(all.end(), arguments.begin(), arguments.end());
    OptionsResult parsed = parseOptions(all, isPlatformCall);
    if (!parsed.error.empty()) return fail(2, parsed.error);
    for (const std::string& warning : parsed.warnings)
        std::fprintf(err_, "today-host: warning: %s\n", warning.c_str());
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), out_);
        return 0;
    }
    if (o.version) {
        const std::string plugin = pluginPath(o);
        std::error_code ec;
        const bool found = fs::exists(plugin, ec);
        std::fputs(versionText(plugin, found, services_.libraryVersions()).c_str(), out_);
        return 0;
    }
    if (o.listProfiles) {
        std::fputs(profileListText().c_str(), out_);
        return 0;
    }
    ScriptResult script;
    parseExpressions(o.commands, &script);
    if (script.error.empty() && !o.script.empty()) {
        if (readsAsItRuns(o.script)) {
            // The window's loop must go on while the next line comes, so it
            // takes the lines as they come; without it the host waits for each.
            std::unique_ptr<LineSource> lines;
            if (o.window) {
                std::string error;
                lines = services_.linesAsTheyCome(o.script, &error);
                if (!lines && !error.empty())
                    return fail(2, "cannot read the script " + o.script + ": " + error);
            }
            if (!lines) {
                std::istream* stream = &in;
                if (o.script != "-") {
                    scriptPipe_ = std::make_unique<std::ifstream>(o.script, std::ios::binary);
                    if (!*scriptPipe_) return fail(2, "cannot read the script " + o.script);
                    stream = scriptPipe_.get();
                }
                lines = std::make_unique<StreamLines>(*stream);
            }
            scriptStream_ =
                std::make_unique<ScriptStream>(std::move(lines), o.script == "-" ? "<stdin>" : o.script);
        } else {
            std::string text;
            if (!readScript(o.script, &text)) return fail(2, "cannot read the script " + o.script);
            parseScriptText(text, o.script, &script);
        }
    }
    if (!script.error.empty()) return fail(2, script.error);
    commands_ = std::move(script.commands);
    if (commands_.empty() && !scriptStream_) commands_.push_back(implicitQuery());
    const int code = setUp(o, script);
    services_.closeWindow();
    return code;
}

int Run::setUp(const Options& o, const ScriptResult&) {
    std::string error;
    // Without a display the run ends here, before the device is touched.
    if (o.window && !services_.openWindow("today-host", o.screenWidth, o.screenHeight, o.scale, &error))
        return fail(1, error);
    // Zone and locale are checked before the device is touched.
    if (!o.timeZone.empty()) {
        if (!services_.setTimeZone(o.timeZone, &error)) return fail(2, "bad value for --tz: " + error);
    } else if (!services_.setTimeZone(defaultTimeZone(), &error)) {
        std::fprintf(err_, "today-host: %s; using UTC\n", error.c_str());
        services_.setTimeZone("UTC", &error);
    }
    if (!o.locale.empty()) {
        if (!services_.setLocale(o.locale, &error)) return fail(2, "bad value for --locale: " + error);
    } else if (!services_.setLocale(defaultLocale(), &error)) {
        std::fprintf(err_, "today-host: %s; using en-US\n", error.c_str());
        services_.setLocale("en-US", &error);
    }

    const std::string device = o.device.empty() ? defaultDevice() : o.device;
    if (!services_.openDevice(device, &error)) return fail(1, error);
    services_.setScreen(o.screenWidth, o.screenHeight, o.dpi);
    if (o.now && !services_.freezeClock(*o.now, &error)) return fail(2, "bad value for --now: " + error);

    const std::string programDirectory = services_.programDirectory();
    const std::string calendar = chooseCalendar(o.calendar, programDirectory, err_);
    prepareStore(calendar, programDirectory, err_, &store_);

    if (!theme_.create(o.screenWidth, o.screenHeight, o.background, o.picture, o.themeScale))
        return fail(1, "cannot make the screen's background picture");
    if (!screen_.create(o.screenWidth, o.screenHeight, o.titleBarHeight, &theme_, &error))
        return fail(1, error);
    runner_ = std::make_unique<CommandRunner>(services_, events_, item_, screen_, modals_, err_);
    if (o.window) {
        WindowSettings settings;
        settings.dpi = o.dpi;
        settings.pluginName = fs::path(pluginPath(o)).filename().string();
        settings.verbose = o.verbose;
        window_ = std::make_unique<WindowSession>(settings, services_, *runner_, item_, screen_, modals_,
                                                  theme_, err_);
        window_->onClose = [this] { requestClose(); };
        window_->onTick = [this] { lookForLine(); };
        interactive_ = !o.exitAfterScript;
    }
    for (const auto& object : services_.liveObjects())
        aliveBefore_.insert(object.id);

    if (o.traceStore) services_.enableTrace("store");
    services_.setEventSink([this](const DeviceEvent& e) { onDeviceEvent(e); });
    if (!o.fail.empty() && !services_.armFaults(o.fail, &error))
        return tearDown(fail(2, "bad value for --fail: " + error));

    if (!item_.load(pluginPath(o), &error)) {
        if (const std::string why = services_.loadProblem(); !why.empty())
            error = "cannot load the plug-in " + pluginPath(o) + ": " + why;
        return tearDown(fail(1, error));
    }
    services_.pluginLoaded(item_.module());
    if (HWND window = item_.create(screen_.handle())) screen_.placeItem(window, 0);

    screen_.onStep = [this](size_t index) { onStep(index); };
    if (window_) window_->start();
    if (!screen_.postStep(0)) return tearDown(fail(1, "cannot post to the screen's message queue"));
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (window_) window_->stop();
    if (exitCode_ == 0 && !o.png.empty() && !runner_->writeScreen(o.png, &error)) exitCode_ = fail(1, error);
    return tearDown(exitCode_);
}

void Run::onDeviceEvent(const DeviceEvent& e) {
    using K = DeviceEvent::Kind;
    switch (e.kind) {
    case K::Launch:
        events_.launch(e.file, e.parameters, e.ok);
        if (window_) window_->noteLaunch(e.file, e.parameters);
        break;
    case K::MessageBoxOpen:
        // The tracker is updated before the event is written, here and in the other modal cases,
        // so it is already current when a reader sees the event.
        modals_.opened(ModalTracker::Kind::MessageBox, e.window);
        events_.messageBoxOpened(e.caption, e.text, e.type);
        break;
    case K::MessageBoxClosed:
        modals_.closed(ModalTracker::Kind::MessageBox, e.window);
        events_.messageBoxClosed(e.result);
        break;
    case K::DialogOpen:
        modals_.opened(ModalTracker::Kind::Dialog, e.window);
        // With a window, caption and controls are read from the live dialog; without one, the
        // event's own caption is used with an empty control list.
        events_.dialogOpened(e.window ? windowText(e.window) : e.caption,
                             e.window ? dialogControls(e.window) : std::vector<ControlInfo>{});
        break;
    case K::DialogClosed:
        modals_.closed(ModalTracker::Kind::Dialog, e.window);
        events_.dialogClosed(e.result);
        break;
    case K::StoreQuery:
        events_.storeQuery(e.restriction, e.count);
        break;
    }
}

// Each step first queues the next, so when this one opens a modal, the
// modal's own loop carries on with the script.
void Run::onStep(size_t index) {
    if (index >= commands_.size() && !readNextCommand()) return;
    if (stopped_ || index >= commands_.size()) {
        finish();
        return;
    }
    if (!screen_.postStep(index + 1)) {
        // Without the queue the script cannot go on (a fault armed on the
        // host's own posting, say); end the run rather than wait forever.
        exitCode_ = fail(1, commands_[index].where + ": cannot post the next step to the screen's queue");
        PostQuitMessage(0);
        return;
    }
    CommandFailure failure;
    if (!runner_->run(commands_[index], &failure)) {
        std::fprintf(err_, "today-host: %s: %s\n", commands_[index].where.c_str(), failure.message.c_str());
        exitCode_ = failure.exitCode;
        stopped_ = true;
    }
}

// The next line is read only now, once the command before it has run and its
// events are out (each event is flushed as it is written). False while it
// has not come: the window's loop goes on meanwhile, in the person's hands,
// and its ticks look for the line again.
bool Run::readNextCommand() {
    if (!scriptStream_ || stopped_ || closing_) return true;
    ScriptResult next;
    switch (scriptStream_->next(&next)) {
    case ScriptStream::Next::NotYet:
        if (!awaitingLine_ && window_) window_->beginInteraction();
        awaitingLine_ = true;
        return false;
    case ScriptStream::Next::Command:
        commands_.push_back(std::move(next.commands.back()));
        if (awaitingLine_ && window_) window_->pauseInteraction();
        awaitingLine_ = false;
        return true;
    case ScriptStream::Next::Error:
        std::fprintf(err_, "today-host: %s\n", next.error.c_str());
        exitCode_ = 2;
        stopped_ = true;
        break;
    case ScriptStream::Next::End:
        if (commands_.empty()) commands_.push_back(implicitQuery());
        break;
    }
    awaitingLine_ = false;
    scriptStream_.reset();
    return true;
}

// A tick while the host waits for the next line: once the line (or the end
// of the input) has come, its step goes into the queue.
void Run::lookForLine() {
    if (!awaitingLine_ || closing_) return;
    const size_t index = commands_.size();
    if (!readNextCommand()) return;
    if (!screen_.postStep(index)) {
        exitCode_ = fail(1, "cannot post the next line's step to the screen's queue");
        PostQuitMessage(0);
    }
}

// A modal left open is closed from inside its own loop; the step comes back
// once that loop has returned, and the run ends from the outermost loop.
void Run::finish() {
    // With the window the device stays in the person's hands, modals and all.
    if (window_ && interactive_ && !closing_ && !stopped_) {
        window_->beginInteraction();
        return;
    }
    if (!modals_.any()) {
        PostQuitMessage(0);
        return;
    }
    // The top modal is dealt with first; others wait for later passes.
    const ModalTracker::Modal modal = modals_.top();
    const bool dialog = modal.kind == ModalTracker::Kind::Dialog;
    if (closeAttempts_ == 0)
        std::fprintf(err_, "today-host: the %s ended with a %s open; closing it\n",
                     closing_ ? "window" : "script", dialog ? "dialog" : "message box");
    ++closeAttempts_;
    // Queued before the close is tried, so finish is entered again whether or not the modal goes
    // away. If the queue refuses, the loop is told to quit.
    if (!screen_.postStep(commands_.size())) {
        PostQuitMessage(0);
        return;
    }
    if (closeAttempts_ > 4) {
        // The modal ignores being closed; give up on it rather than spin.
        modals_.closed(modal.kind, modal.window);
        return;
    }
    // Passes 1 and 2 ask a dialog to close with WM_CLOSE, and passes 3 and 4 end it directly with
    // IDCANCEL. A message box gets a press of OK on each of its four passes.
    if (dialog && closeAttempts_ <= 2) {
        SendMessageW(modal.window, WM_CLOSE, 0, 0);
    } else if (dialog) {
        EndDialog(modal.window, IDCANCEL);
    } else {
        // Has the form of a real button notification: id and BN_CLICKED in wParam, the button's
        // handle in lParam.
        SendMessageW(modal.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     LPARAM(GetDlgItem(modal.window, IDOK)));
    }
}

void Run::requestClose() {
    // Must be set before the step is handled, or finish would start the interaction again instead
    // of closing.
    closing_ = true;
    if (!screen_.postStep(commands_.size())) PostQuitMessage(0);
}

int Run::tearDown(int exitCode) {
    if (window_) window_->stop();
    // The item windows go first: their window procedure lives in the plug-in.
    bool destroyed = item_.destroyWindow();
    std::vector<FaultInfo> faults;
    for (const auto& fault : services_.faultCounts())
        faults.push_back({fault.name, fault.calls, fault.failed});
    services_.disarmFaults();
    if (!destroyed && !item_.destroyWindow())
        std::fprintf(err_, "today-host: cannot destroy the item window\n");
    item_.unload();
    store_.release();
    // As the shell does once an item is gone: in-process servers that nobody
    // holds any more (the store) are unloaded, so what stays is a real leak.
    CoFreeUnusedLibraries();
    // What the plug-in and the store changed in the registry is on disk now,
    // or the run says what was lost.
    std::string unsaved;
    if (!services_.saveDevice(&unsaved)) {
        std::fprintf(err_, "today-host: %s\n", unsaved.c_str());
        if (exitCode == 0) exitCode = 1;
    }
    // The screen goes before the count: a turned screen made its own picture.
    screen_.destroy();
    theme_.release();
    std::vector<LiveObjectInfo> leftOver;
    for (const auto& object : services_.liveObjects())
        if (!aliveBefore_.count(object.id)) leftOver.push_back({object.kind, object.description});
    if (!faults.empty()) events_.faults(faults);
    events_.liveObjects(leftOver);
    services_.setEventSink(nullptr);
    return exitCode;
}

} // namespace

int runHost(const std::vector<std::string>& arguments, std::istream& in, std::FILE* out, std::FILE* err) {
    Run run(out, err);
    return cli::finishOutput("today-host", out, err, run.main(arguments, in));
}

} // namespace today
