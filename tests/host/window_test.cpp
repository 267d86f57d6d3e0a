// today-host --window, headless: SDL's offscreen driver stands in for the
// display, and input arrives through SDL's own event queue.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "host_process.h"
#include "host_run.h"

namespace {

using Json = nlohmann::json;

class HostWindowRun : public HostRun {
protected:
    void SetUp() override {
        HostRun::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

TEST_F(HostWindowRun, AWindowRunThatExitsGivesTheSamePictureAndEventsAsOneWithout) {
    const std::vector<std::string> script = {
        "-e", "query",       "-e", "tap 10 10", "-e", "dialog type 1003 42",
        "-e", "dialog done", "-e", "tap 30 10", "-e", "screenshot box.png",
        "-e", "msgbox ok"};
    auto with = [&](std::vector<std::string> extra, const std::string& png) {
        extra.insert(extra.end(), script.begin(), script.end());
        extra.insert(extra.end(), {"--png", png});
        return extra;
    };
    HostResult plain = run(with({}, "plain.png"));
    std::filesystem::rename(path("box.png"), path("plain-box.png"));
    std::filesystem::remove_all(device);
    HostResult windowed = run(with({"--window", "--exit"}, "window.png"));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    EXPECT_EQ(windowed.out, plain.out);
    for (const auto& [a, b] : {std::pair{"window.png", "plain.png"}, std::pair{"box.png", "plain-box.png"}}) {
        PngPicture shown = picture(a), bare = picture(b);
        ASSERT_EQ(std::to_string(shown.width) + "x" + std::to_string(shown.height),
                  std::to_string(bare.width) + "x" + std::to_string(bare.height));
        for (int y = 0; y < bare.height; ++y)
            for (int x = 0; x < bare.width; ++x)
                if (shown.at(x, y) != bare.at(x, y)) {
                    FAIL() << a << " (" << x << ", " << y << ") is " << rgbText(shown.at(x, y)) << ", " << b
                           << " has " << rgbText(bare.at(x, y));
                }
    }
}

// The libraries of the window (SDL and the display and sound libraries it
// brings) that a process has mapped, from its /proc/PID/maps.
std::set<std::string> windowLibrariesMappedBy(pid_t pid) {
    static const char* const kWindowLibraries[] = {"libSDL2",  "libX11",       "libxcb",   "libwayland",
                                                   "libdrm",   "libgbm",       "libEGL",   "libGL",
                                                   "libdecor", "libxkbcommon", "libpulse", "libasound"};
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        const std::string file = std::filesystem::path(line.substr(line.find_last_of(' ') + 1)).filename();
        for (const char* library : kWindowLibraries)
            if (file.rfind(library, 0) == 0) found.insert(library);
    }
    return found;
}

TEST_F(HostWindowRun, OnlyARunWithTheWindowMapsTheWindowsLibraries) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "--window" : "no window");
        std::vector<std::string> arguments = {"-"};
        if (window) arguments.insert(arguments.begin(), {"--window", "--exit"});
        Conversation host(*this, arguments);
        host.send("query");
        ASSERT_EQ(host.readEvent()["message"], 1267);
        // The host now waits for the next line, its start and a reload done.
        const std::set<std::string> mapped = windowLibrariesMappedBy(host.pid());
        if (window)
            EXPECT_TRUE(mapped.count("libSDL2")) << "the maps are not read right";
        else
            EXPECT_TRUE(mapped.empty()) << "mapped: " << ::testing::PrintToString(mapped);
        EXPECT_EQ(host.finish().exitCode, 0);
    }
}

TEST_F(HostWindowRun, WithoutADisplayTheWindowSaysSoAndTheDeviceIsNotTouched) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("XDG_RUNTIME_DIR");
    // No display named, and displays named that are not there: the display
    // libraries' own complaints come after the host's message, not before.
    struct Case {
        const char* display;
        const char* wayland;
    } cases[] = {{nullptr, nullptr}, {":97", nullptr}, {nullptr, "wayland-97"}};
    // Looking for a named display, SDL starts D-Bus, whose library keeps a
    // buffer to the end; in the sanitizer build that is not the host's leak.
    setenv("LSAN_OPTIONS", ("suppressions=" + writeFile("lsan.txt", "leak:libdbus-1.so\n")).c_str(), 1);
    for (const Case& c : cases) {
        c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
        c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
        HostResult r = run({"--window", "-e", "query"});
        const std::string what = std::string("DISPLAY=") + (c.display ? c.display : "") +
                                 " WAYLAND_DISPLAY=" + (c.wayland ? c.wayland : "");
        EXPECT_EQ(r.exitCode, 1) << what << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("today-host: --window needs a display", 0), 0u) << what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_FALSE(std::filesystem::exists(device)) << what << ": the device folder was created";
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("LSAN_OPTIONS");
}

TEST_F(HostWindowRun, AWindowLargerThanTheDisplayIsShownAtAScaleThatFitsAndSaysSo) {
    // SDL's offscreen display is 1024x768: a 240x320 screen at 3x would be 720x960.
    HostResult big = run({"--window", "--exit", "--scale", "3"});
    EXPECT_EQ(big.exitCode, 0) << big.err;
    EXPECT_NE(big.err.find("at scale 3 the window would be 720x960, more than the display's 1024x768; it is "
                           "shown at scale 2"),
              std::string::npos)
        << big.err;
    HostResult fits = run({"--window", "--exit", "--scale", "2"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
    EXPECT_EQ(fits.err.find("at scale"), std::string::npos) << fits.err;
}

// One person at the window: the test waits for what the host reports and
// answers with SDL events, as the mouse and keyboard would make them.
class Person {
public:
    explicit Person(int readEnd) : lines_(readEnd) {}

    // The next event whose "event" is name (others are kept for the record);
    // null after the timeout.
    Json waitFor(const std::string& name, const std::string& state = "") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            while (next_ < seen.size()) {
                const Json& e = seen[next_++];
                if (e.value("event", "") == name && (state.empty() || e.value("state", "") == state))
                    return e;
            }
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - std::chrono::steady_clock::now())
                                     .count());
            if (left <= 0 || !readOne(left)) return nullptr;
        }
    }

    // False, with the first failure noted, when e is what never came.
    bool got(const Json& e, const std::string& what) {
        if (e.is_null() && failure.empty()) failure = "no " + what;
        return !e.is_null();
    }

    // Reads the rest, to the end of the run.
    void drain() {
        while (readOne(20000)) {
        }
    }

    std::vector<Json> seen;
    std::string failure;

private:
    bool readOne(int timeoutMs) {
        std::string line;
        if (!lines_.next(&line, timeoutMs)) return false;
        seen.push_back(Json::parse(line, nullptr, false));
        return true;
    }

    LineReader lines_;
    size_t next_ = 0;
};

void push(SDL_Event e) { SDL_PushEvent(&e); }

// The left button pressed or lifted; window pixels are device pixels times the scale.
void button(Uint32 type, int x, int y, int scale) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x * scale;
    e.button.y = y * scale;
    push(e);
}

void tap(int x, int y, int scale) {
    button(SDL_MOUSEBUTTONDOWN, x, y, scale);
    button(SDL_MOUSEBUTTONUP, x, y, scale);
}

void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    push(e);
}

// A press at one device point, moves to another and the lift there.
void drag(int fromX, int toX, int y, int scale) {
    button(SDL_MOUSEBUTTONDOWN, fromX, y, scale);
    for (int x = fromX; x != toX; x += toX > fromX ? 1 : -1) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x * scale;
        e.motion.y = y * scale;
        push(e);
    }
    button(SDL_MOUSEBUTTONUP, toX, y, scale);
}

void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
    push(e);
}

void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

// The window's title once it holds text, or the last title seen after a
// while. The host's only window is SDL's first one. The title changes at
// launches and refreshes only, so a read between them meets a settled one.
std::string titleWith(const std::string& text) {
    std::string title;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (SDL_Window* window = SDL_GetWindowFromID(1)) title = SDL_GetWindowTitle(window);
        if (title.find(text) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return title;
}

struct WindowRun {
    int exitCode = -1;
    std::vector<Json> seen;
    std::string failure;
    std::string err;

    std::string names() const {
        std::string names;
        for (const auto& e : seen)
            names += e.value("event", "?") + (e.contains("state") ? ":" + e.value("state", "") : "") + " ";
        return names;
    }
};

// today-host in this process with its window, on the fixture's device with
// a frozen clock, while act plays the person on a thread of its own. The
// window is closed when act is done.
WindowRun runWithPerson(std::vector<std::string> arguments, const std::function<void(Person&)>& act) {
    WindowRun result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    std::FILE* out = fdopen(pipeEnds[1], "w");
    std::FILE* err = std::tmpfile();
    Person person(pipeEnds[0]);
    std::thread at([&] {
        act(person);
        quit();
    });
    arguments.insert(arguments.end(),
                     {"--now", "2008-11-05T09:30:00", "--tz", "UTC", "--locale", "en-US", "--window"});
    std::istringstream noInput;
    result.exitCode = today::runHost(arguments, noInput, out, err ? err : stderr);
    std::fclose(out);
    if (err) {
        std::rewind(err);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, err)) > 0;)
            result.err.append(chunk, n);
        std::fclose(err);
        std::fputs(result.err.c_str(), stderr);
    }
    // act may wait for the run's last events; what it leaves is read after.
    at.join();
    person.drain();
    close(pipeEnds[0]);
    result.seen = std::move(person.seen);
    result.failure = person.failure;
    return result;
}

TEST_F(HostWindowRun, MouseAndKeysReachTheItemItsDialogAndItsMessageBox) {
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(folder); // where Ctrl+S saves

    // The item sits below the 26-pixel title bar; a 240x320 screen shows at 2x.
    constexpr int kTop = 26, kScale = 2;
    std::string launchTitle, refreshTitle, launched;
    WindowRun r = runWithPerson(
        {"--device", device, "--plugin", testPlugin(), "--verbose", "-e", "query"}, [&](Person& p) {
            if (!p.got(p.waitFor("reply"), "reply to the script's query")) return;
            tap(120, kTop + 10, kScale);
            const Json launch = p.waitFor("launch");
            if (!p.got(launch, "launch after a tap on the item's right")) return;
            launched = "launched " + launch.value("file", "") + " " + launch.value("parameters", "");
            launchTitle = titleWith(launched);
            tap(10, kTop + 10, kScale);
            if (!p.got(p.waitFor("dialog", "open"), "dialog after a tap on the item's left")) return;
            // The focus starts on the checked radio button; Tab reaches the edit.
            key(SDLK_TAB);
            key(SDLK_BACKSPACE);
            key(SDLK_BACKSPACE);
            text("42");
            key(SDLK_RETURN);
            if (!p.got(p.waitFor("dialog", "closed"), "dialog closed by Enter")) return;
            tap(30, kTop + 10, kScale);
            if (!p.got(p.waitFor("messagebox"), "message box after a tap in the middle")) return;
            key(SDLK_ESCAPE);
            if (!p.got(p.waitFor("messagebox", "closed"), "message box closed by Escape")) return;
            key(SDLK_F5);
            if (!p.got(p.waitFor("reply"), "reply to F5")) return;
            refreshTitle = titleWith("refreshed ");
            // Nothing pushed: the shell's own refresh query comes within two seconds.
            if (!p.got(p.waitFor("reply"), "periodic refresh query")) return;
            key(SDLK_r);
            // Three saves within a second each keep their own file.
            for (int i = 0; i < 3; ++i)
                key(SDLK_s, KMOD_LCTRL);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    std::filesystem::current_path(cwd);

    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.seen.empty());
    EXPECT_EQ(r.seen.back().value("event", ""), "live-objects") << r.names();
    EXPECT_EQ(r.seen.back()["objects"], Json::array()) << r.names();
    // The title names the last launch, and keeps it once a refresh is shown too.
    EXPECT_NE(launchTitle.find(launched), std::string::npos) << launchTitle;
    EXPECT_NE(refreshTitle.find("refreshed "), std::string::npos) << refreshTitle;
    EXPECT_NE(refreshTitle.find(launched), std::string::npos) << refreshTitle;
    // Where the caret starts in the edit is the dialog manager's business;
    // the typed digits arrive in order and Done saves them.
    const std::string registry = readFile("device/registry.reg");
    const size_t count = registry.find("\"Count\"=dword:");
    ASSERT_NE(count, std::string::npos) << registry;
    const std::string saved = std::to_string(std::stoul(registry.substr(count + 14, 8), nullptr, 16));
    EXPECT_NE(saved.find("42"), std::string::npos)
        << "Count saved as " << saved << ", expected the typed 42 in it";

    // R turned the screen to landscape before Ctrl+S saved it.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("today-", 0) == 0)
            shots.push_back(entry.path().filename());
    ASSERT_EQ(shots.size(), 3u) << "screenshots saved by three Ctrl+S";
    for (const std::string& shot : shots) {
        PngPicture turned = picture(shot);
        EXPECT_EQ(std::to_string(turned.width) + "x" + std::to_string(turned.height), "320x240") << shot;
    }
}

// The registry's dword value of name, or -1.
long registryValue(const std::string& registry, const std::string& name) {
    const size_t at = registry.find("\"" + name + "\"=dword:");
    if (at == std::string::npos) return -1;
    return long(std::stoul(registry.substr(at + name.size() + 9, 8), nullptr, 16));
}

TEST_F(HostWindowRun, TheSettingsDialogIsEditedByTapsDragsAndKeysAndStoresWhatWasTyped) {
    const std::string item = WCE_BIN_DIR "/VarnoToday.dll";
    if (!std::filesystem::exists(item)) GTEST_SKIP() << "no calendar item built";
    // The full-screen dialog's two limit boxes, in device pixels: the low
    // limit's text begins at x 143, y 120-142; the high limit's at y 145-167.
    constexpr int kScale = 2, kLowY = 131, kHighY = 156, kBoxLeft = 142, kBoxRight = 164;
    WindowRun r = runWithPerson({"--device", device, "--plugin", item, "-e", "query"}, [&](Person& p) {
        if (!p.got(p.waitFor("reply"), "reply to the script's query")) return;
        tap(10, 26 + 65, kScale);
        if (!p.got(p.waitFor("dialog", "open"), "the Settings dialog after a tap on the check mark")) return;
        // The focus starts on the checked Brief; Tab goes to the other group's
        // checked button, then to the first box, its "2" selected: typing
        // replaces it.
        key(SDLK_TAB);
        key(SDLK_TAB);
        text("5");
        // Tab selects the next box's "5"; 7 replaces it.
        key(SDLK_TAB);
        text("7");
        // A tap at the right of the "7" puts the caret after it; a tap at the
        // box's left before it.
        tap(kBoxRight, kHighY, kScale);
        text("4");
        tap(kBoxLeft, kHighY, kScale);
        key(SDLK_DELETE);
        text("1");
        key(SDLK_END, KMOD_LSHIFT);
        text("6");
        key(SDLK_LEFT);
        key(SDLK_HOME);
        key(SDLK_RIGHT);
        key(SDLK_BACKSPACE);
        text("2");
        // A drag across the first box selects its text; 3 replaces it.
        drag(kBoxRight, kBoxLeft, kLowY, kScale);
        text("3");
        key(SDLK_RETURN);
        p.got(p.waitFor("dialog", "closed"), "dialog closed by Enter");
    });
    EXPECT_EQ(r.failure, "") << r.names();
    EXPECT_EQ(r.exitCode, 0);
    const std::string registry = readFile("device/registry.reg");
    // 7, then 74, 4 (Delete at the start), 14, 16 (Shift+End selected the 4), 26.
    EXPECT_EQ(registryValue(registry, "LowLimit"), 3) << registry;
    EXPECT_EQ(registryValue(registry, "HighLimit"), 26) << registry;
}

// The next reply to message, skipping the others.
Json replyTo(Person& p, int message) {
    for (;;) {
        Json e = p.waitFor("reply");
        if (e.is_null() || e.value("message", 0) == message) return e;
    }
}

TEST_F(HostWindowRun, TheKeysSelectReloadRebuildAndMoveTheClock) {
    std::string clockTitle;
    WindowRun r =
        runWithPerson({"--device", device, "--plugin", testPlugin(), "-e", "query"}, [&](Person& p) {
            if (!p.got(replyTo(p, 1267), "reply to the script's query")) return;
            key(SDLK_DOWN);
            if (!p.got(replyTo(p, 1268), "received selection after Down")) return;
            key(SDLK_RETURN);
            if (!p.got(replyTo(p, 1271), "action after Enter")) return;
            key(SDLK_F6);
            if (!p.got(replyTo(p, 1266), "clear-cache after F6")) return;
            key(SDLK_F7);
            if (!p.got(replyTo(p, 1266), "clear-cache after F7") ||
                !p.got(replyTo(p, 1267), "query after F7"))
                return;
            key(SDLK_F8);
            if (!p.got(replyTo(p, 1267), "query of the rebuilt item after F8")) return;
            key(SDLK_PAGEDOWN);
            clockTitle = titleWith("clock +1h");
            // Long enough for the periodic queries, which change nothing here.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        });
    EXPECT_EQ(r.failure, "") << r.names();
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> replies;
    for (const auto& e : r.seen)
        if (e.value("event", "") == "reply")
            replies.push_back(std::to_string(e.value("message", 0)) + "=" +
                              std::to_string(e.value("value", -1)));
    EXPECT_EQ(replies, (std::vector<std::string>{"1267=1", "1268=1", "1271=0", "1266=0", "1266=0", "1267=0",
                                                 "1267=1"}))
        << "the periodic queries that change nothing are not reported";
    EXPECT_NE(clockTitle.find("2008-11-05 10:30"), std::string::npos) << clockTitle;
}

std::string calendarWith(const std::vector<std::string>& starts) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (const std::string& start : starts)
        text += "BEGIN:VEVENT\r\nUID:" + start + "@test\r\nDTSTART:" + start + "Z\r\nDTEND:" + start +
                "Z\r\nSUMMARY:Review\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// How many appointments each store query of a reload found, in order.
std::vector<int> reloadCounts(Person& p, size_t queries) {
    std::vector<int> counts;
    while (counts.size() < queries) {
        const Json e = p.waitFor("store-query");
        if (e.is_null()) break;
        counts.push_back(e.value("count", -1));
    }
    return counts;
}

TEST_F(HostWindowRun, TheItemsNextReloadReadsTheCalendarAsChangedOnDisk) {
    const std::string item = WCE_BIN_DIR "/VarnoToday.dll";
    if (!std::filesystem::exists(item)) GTEST_SKIP() << "no calendar item built";
    const std::string calendar = writeFile("week.ics", calendarWith({"20081105T140000"}));
    std::vector<int> before, after;
    // Six minutes after its first reload the item reloads at the next refresh
    // query, which the window sends two seconds after the script is done.
    WindowRun r =
        runWithPerson({"--device", device, "--plugin", item, "--calendar", calendar, "--trace", "store", "-e",
                       "query", "-e", "advance 6m"},
                      [&](Person& p) {
                          before = reloadCounts(p, 4);
                          if (!p.got(p.waitFor("reply"), "reply to the script's query")) return;
                          writeFile("week.ics", calendarWith({"20081105T140000", "20081105T160000"}));
                          after = reloadCounts(p, 4);
                          p.got(after.size() == 4 ? Json(true) : Json(), "reload after the change");
                      });
    EXPECT_EQ(r.failure, "") << r.names();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(before, (std::vector<int>{1, 0, 1, 0})) << r.names();
    EXPECT_EQ(after, (std::vector<int>{2, 0, 2, 0})) << r.names();
}

// The write end of a named pipe that a run reads its script from, line by line.
class ScriptFeed {
public:
    explicit ScriptFeed(std::string path) : path_(std::move(path)) { mkfifo(path_.c_str(), 0600); }
    ScriptFeed(const ScriptFeed&) = delete;
    ScriptFeed& operator=(const ScriptFeed&) = delete;
    ~ScriptFeed() { close(); }
    const std::string& path() const { return path_; }

    // Waits (a while) for the host to open its end.
    bool open() {
        for (int attempt = 0; attempt < 400 && fd_ < 0; ++attempt) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fd_ >= 0;
    }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (fd_ < 0 || write(fd_, text.data(), text.size()) != ssize_t(text.size()))
            ADD_FAILURE() << "cannot send '" << line << "'";
    }
    // The end of the host's input.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
};

// While the host waits for its next line the window goes on: the person's
// tap reaches the item and the title follows it; a line that comes later is
// run then, and the end of the input ends the run.
TEST_F(HostWindowRun, AStreamedScriptRunsEachLineAsItComesWhileTheWindowGoesOn) {
    constexpr int kTop = 26, kScale = 2;
    ScriptFeed feed(path("script"));
    std::string title;
    auto play = [&](Person& p) {
        if (!p.got(feed.open() ? Json(true) : Json(), "the host reading its script")) return;
        feed.send("query");
        if (!p.got(replyTo(p, 1267), "reply to the first line")) return;
        tap(120, kTop + 10, kScale);
        if (!p.got(p.waitFor("launch"), "launch after a tap while the host waits for a line")) return;
        title = titleWith("launched ");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        feed.send("clear-cache");
        p.got(replyTo(p, 1266), "reply to the line sent later");
    };
    WindowRun r =
        runWithPerson({"--device", device, "--plugin", testPlugin(), "--exit", feed.path()}, [&](Person& p) {
            play(p);
            feed.close();
            p.got(p.waitFor("live-objects"), "the end of the run at the end of its input");
        });
    EXPECT_EQ(r.failure, "") << r.names();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.names(), "reply launch reply live-objects ");
    EXPECT_NE(title.find("launched "), std::string::npos) << title;
}

// How a run whose script is read as it runs ends: at a bad line, or when the
// person closes the window while the host waits for the next line (its
// input still open), with or without a dialog open.
TEST_F(HostWindowRun, AStreamedScriptEndsAtABadLineOrWhenTheWindowClosesWhileItWaits) {
    struct Line {
        std::string text;
        std::string event; // the event it gives; none for a line that gives none
    };
    const struct Case {
        const char* name;
        std::vector<Line> lines;
        bool closeWindow;
        int exitCode;
        const char* said; // on standard error
        const char* events;
    } cases[] = {
        {"a bad line",
         {{"query", "reply"}, {"tap 30", ""}},
         false,
         2,
         ":2: 'tap 30': expected 'tap X Y'",
         "reply live-objects "},
        {"the window closed", {{"query", "reply"}}, true, 0, "", "reply live-objects "},
        {"the window closed over a dialog",
         {{"tap 10 10", "dialog"}},
         true,
         0,
         "the window ended with a dialog open; closing it",
         "dialog:open dialog:closed live-objects "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(device);
        ScriptFeed feed(path(std::string("script-") + std::to_string(&c - cases)));
        auto play = [&](Person& p) {
            if (!p.got(feed.open() ? Json(true) : Json(), "the host reading its script")) return false;
            for (const Line& line : c.lines) {
                // Each line comes a while after the one before it has run.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                feed.send(line.text);
                if (!line.event.empty() && !p.got(p.waitFor(line.event), "the event of " + line.text))
                    return false;
            }
            return true;
        };
        WindowRun r =
            runWithPerson({"--device", device, "--plugin", testPlugin(), feed.path()}, [&](Person& p) {
                if (play(p) && c.closeWindow) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    quit();
                }
                // The input stays open until the run has ended.
                p.got(p.waitFor("live-objects"), "the end of the run");
                feed.close();
            });
        EXPECT_EQ(r.failure, "") << r.names();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.names(), c.events);
        if (!r.seen.empty()) {
            EXPECT_EQ(r.seen.back()["objects"], Json::array()) << r.names();
        }
    }
}

} // namespace
