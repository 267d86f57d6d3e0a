// DeviceServices on a real Win32 (Wine). What the platform gives a plug-in as
// the emulated device, Win32 gives the whole process from outside: the zone
// comes from TZ, the user's locale from LC_ALL, the resolution from Wine's
// LogPixels setting, and the device's "\" is the root of the current drive.
// scripts/wine-check sets these up; here they are only checked. The device
// clock, the screen size and what the plug-in starts or shows are the
// plug-in's imports pointed at the functions below once it is loaded.
#include <windows.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include <zlib.h>

#include "device_services.h"
#include "import_redirection.h"
#include "utf.h"

namespace today {

namespace {

class Win32DeviceServices;
// The functions put into the plug-in's import table have fixed Win32 signatures with no room for a
// context, so they reach the device state through this pointer. The constructor sets it.
Win32DeviceServices* services = nullptr;

// Brings both spellings of a locale to one form: "de_DE.UTF-8" and "de-DE" both become "de-de".
// Without a dot, find returns npos and the whole tag is kept.
std::string lowerDashed(std::string tag) {
    for (char& c : tag) {
        if (c == '_') c = '-';
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return tag.substr(0, tag.find('.'));
}

// A FILETIME counts 100-nanosecond steps from 1601; 11644473600 is the number of seconds from
// there to 1970. Fractions of a second are dropped.
int64_t unixSeconds(const FILETIME& time) {
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return int64_t(ticks.QuadPart / 10000000ULL) - 11644473600LL;
}

// The inverse of unixSeconds: 0 gives the FILETIME of the start of 1970.
FILETIME fileTime(int64_t seconds) {
    ULARGE_INTEGER ticks;
    ticks.QuadPart = uint64_t(seconds + 11644473600LL) * 10000000ULL;
    return FILETIME{ticks.LowPart, ticks.HighPart};
}

// Wine substitutes another face for a missing one without a word; the item's
// text would then be drawn in it.
bool tahomaInstalled(std::string* error) {
    // Regular and bold are separate font files, so one can be missing while the other is there.
    for (LONG weight : {FW_NORMAL, FW_BOLD}) {
        LOGFONTW description{};
        description.lfHeight = -11;
        description.lfWeight = weight;
        lstrcpyW(description.lfFaceName, TEXT("Tahoma"));
        HFONT font = CreateFontIndirectW(&description);
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, font);
        // CreateFontIndirectW succeeds for a missing face too. The name of the face actually
        // chosen can be asked once the font is selected into a device context.
        WCHAR face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        // The font has to be out of the device context before it is deleted.
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        DeleteObject(font);
        if (lstrcmpW(face, TEXT("Tahoma")) != 0) {
            *error = "Tahoma" + std::string(weight == FW_BOLD ? " Bold" : "") + " is drawn as " +
                     toUtf8(face) +
                     ": copy tahoma.ttf and tahomabd.ttf of fonts-wine into C:\\windows\\Fonts";
            return false;
        }
    }
    return true;
}

class Win32DeviceServices final : public DeviceServices {
public:
    Win32DeviceServices() {
        // The screen is measured in pixels, never scaled for the resolution.
        SetProcessDPIAware();
        services = this;
    }

    bool openDevice(const std::string& directory, std::string* error) override {
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, entering it on the
        // next line fails.
        std::filesystem::create_directories(directory, ec);
        if (!SetCurrentDirectoryW(toUtf16(directory).c_str())) {
            *error = "cannot open the device folder " + directory;
            return false;
        }
        WCHAR current[MAX_PATH] = {}, root[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        // A lone backslash resolves against the current drive, so the current directory must
        // already have been changed.
        GetFullPathNameW(TEXT("\\"), MAX_PATH, root, nullptr);
        // A drive root is normally reported with its trailing backslash, other folders without
        // one. Both forms are accepted, so "D:\" matches directly, while "D:\device" fails either
        // way.
        if (lstrcmpiW(current, root) != 0 && lstrcmpiW((std::wstring(current) + L"\\").c_str(), root) != 0) {
            *error = "the device folder " + directory +
                     " must be the root of a drive (the plug-in's \"\\\"): map a drive letter to it";
            return false;
        }
        return tahomaInstalled(error);
    }

    void setScreen(int width, int height, int dpi) override {
        // The size is just remembered here, and deviceSystemMetrics hands it to the plug-in. The
        // resolution cannot be set from inside the process, so a mismatch gives a warning and the
        // run goes on.
        width_ = width;
        height_ = height;
        HDC screen = GetDC(nullptr);
        const int actual = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (actual != dpi)
            std::fprintf(stderr, "today-host: the screen has %d dpi, not %d: set Wine's LogPixels to %d\n",
                         actual, dpi, dpi);
    }

    bool setTimeZone(const std::string& zone, std::string* error) override {
        const char* tz = std::getenv("TZ");
        std::string own = tz ? tz : "";
        // A leading colon is an accepted way to write TZ, so ":Europe/Berlin" counts as
        // "Europe/Berlin".
        if (!own.empty() && own[0] == ':') own = own.substr(1);
        if (own == zone) {
            // The C runtime would read TZ in its own "CET-1CEST" form and take
            // "Europe/Berlin" as UTC; without it, it asks the system's zone.
            _putenv("TZ=");
            // The variable is removed from the C runtime's environment and from the process's,
            // then _tzset makes the runtime work out its zone again.
            SetEnvironmentVariableW(TEXT("TZ"), nullptr);
            _tzset();
            return true;
        }
        *error = "Wine takes the zone from TZ; run with TZ=" + zone + " (TZ is '" + own + "')";
        return false;
    }

    bool setLocale(const std::string& tag, std::string* error) override {
        WCHAR name[LOCALE_NAME_MAX_LENGTH] = {};
        GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        const std::string own = toUtf8(name);
        if (lowerDashed(own) == lowerDashed(tag)) return true;
        *error = "Wine takes the user's locale from LC_ALL; run with LC_ALL=" + tag +
                 ".UTF-8 (the locale is " + own + ")";
        return false;
    }

    bool freezeClock(const DeviceTime& t, std::string* error) override {
        // The clock is frozen after the time was accepted, so a bad time leaves the real clock
        // running.
        if (!setClock(t, error)) return false;
        frozen_ = true;
        return true;
    }

    bool setClock(const DeviceTime& t, std::string* error) override {
        // The third field is the day of the week, which the conversion does not need.
        SYSTEMTIME local{WORD(t.year),   WORD(t.month),  0, WORD(t.day), WORD(t.hour),
                         WORD(t.minute), WORD(t.second), 0};
        SYSTEMTIME utc{};
        FILETIME asFileTime{};
        // The null zone stands for the system's current one, so the given time is read as local
        // time there and kept as UTC seconds.
        if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
            !SystemTimeToFileTime(&utc, &asFileTime)) {
            *error = "not a time of the zone";
            return false;
        }
        clock_ = unixSeconds(asFileTime);
        return true;
    }

    // Moves the stored time, which the plug-in sees while the clock is frozen; otherwise its clock
    // calls go to the system.
    void advanceClock(int64_t seconds) override { clock_ += seconds; }

    // Fault injection and tracing are the platform's; a real Win32 has neither.
    bool isPlatformCall(const std::string&) override { return false; }
    bool armFaults(const std::string&, std::string* error) override {
        *error = "faults can only be armed on the platform";
        return false;
    }
    std::vector<FaultCount> faultCounts() override { return {}; }
    void disarmFaults() override {}
    void enableTrace(const std::string&) override {}

    void setEventSink(std::function<void(const DeviceEvent&)> sink) override { sink_ = std::move(sink); }
    std::vector<DeviceObject> liveObjects() override { return {}; }

    std::string programDirectory() override {
        WCHAR path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        return std::filesystem::path(std::wstring(path, length)).parent_path().string();
    }

    // The Win32 underneath (Wine says which of its releases it is) and the
    // PNG writer's zlib.
    std::vector<std::pair<std::string, std::string>> libraryVersions() override {
        std::vector<std::pair<std::string, std::string>> versions;
        using WineVersion = const char*(CDECL*)();
        // Wine's ntdll exports this function and desktop Windows has no such export, so a null
        // result leaves the entry out.
        const auto wineVersion = reinterpret_cast<WineVersion>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(TEXT("ntdll.dll")), "wine_get_version")));
        if (wineVersion) versions.emplace_back("Wine", wineVersion());
        versions.emplace_back("zlib", zlibVersion());
        return versions;
    }

    // Defined at the end of the file, where the replacement functions it takes the addresses of
    // are known.
    void pluginLoaded(HMODULE module) override;

    // The Win32 build runs headless under Wine's null display driver.
    bool openWindow(const std::string&, int, int, int, std::string* error) override {
        *error = "the Win32 today-host has no --window; use the native today-host for one";
        return false;
    }

    // The sink runs inside the call that publishes, before the plug-in's own call returns. Without
    // a sink the event is dropped.
    void publish(const DeviceEvent& event) const {
        if (sink_) sink_(event);
    }
    bool frozen() const { return frozen_; }
    int64_t clock() const { return clock_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::function<void(const DeviceEvent&)> sink_;
    bool frozen_ = false;
    int64_t clock_ = 0;
    // The screen size the plug-in sees until setScreen is called.
    int width_ = 240;
    int height_ = 320;
};

// The device clock, for the C runtime's and the system's clock calls.
__time64_t __cdecl deviceTime64(__time64_t* out) {
    // All the clock replacements rest on the same frozen state. The real calls made here do not
    // come back to these functions, because redirection changes the plug-in's import table and not
    // the host's.
    const __time64_t now = services->frozen() ? services->clock() : _time64(nullptr);
    if (out) *out = now;
    return now;
}

__time32_t __cdecl deviceTime32(__time32_t* out) {
    // Going through the 64-bit version keeps both in step; the result is then narrowed.
    const __time32_t now = __time32_t(deviceTime64(nullptr));
    if (out) *out = now;
    return now;
}

void WINAPI deviceSystemTime(LPSYSTEMTIME time) {
    if (!services->frozen()) return GetSystemTime(time);
    FILETIME now = fileTime(services->clock());
    FileTimeToSystemTime(&now, time);
}

void WINAPI deviceLocalTime(LPSYSTEMTIME time) {
    if (!services->frozen()) return GetLocalTime(time);
    // Local time is derived from the frozen UTC time, so the two cannot disagree.
    SYSTEMTIME utc{};
    deviceSystemTime(&utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, time);
}

int WINAPI deviceSystemMetrics(int index) {
    // The two screen sizes are the device's; other metrics, such as the caption height, come from
    // the system.
    if (index == SM_CXSCREEN) return services->width();
    if (index == SM_CYSCREEN) return services->height();
    return GetSystemMetrics(index);
}

// A program the plug-in starts is reported, not run, as on the platform.
BOOL WINAPI deviceShellExecuteEx(SHELLEXECUTEINFOW* info) {
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW) || !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DeviceEvent launch;
    launch.kind = DeviceEvent::Kind::Launch;
    launch.file = toUtf8(info->lpFile);
    launch.parameters = info->lpParameters ? toUtf8(info->lpParameters) : std::string();
    launch.ok = true;
    services->publish(launch);
    // ShellExecute's convention is that values above 32 mean success. There is no process, so the
    // handle is null and the caller has nothing to wait for.
    info->hInstApp = HINSTANCE(ULONG_PTR(33));
    info->hProcess = nullptr;
    return TRUE;
}

// The message box being shown: reported once its window is activated.
struct OpenBox {
    HHOOK hook = nullptr;
    // Null until the box is activated, which also marks that it has not been reported yet.
    HWND window = nullptr;
    DeviceEvent opened;
};
// A stack, as a box can open while another is still up. The entries point at locals of
// deviceMessageBox, so each must be popped before that function returns.
std::vector<OpenBox*> openBoxes;

LRESULT CALLBACK boxActivation(int code, WPARAM wParam, LPARAM lParam) {
    OpenBox* box = openBoxes.empty() ? nullptr : openBoxes.back();
    // A box can be activated again after losing focus; the window test keeps it from being
    // reported twice.
    if (box && code == HCBT_ACTIVATE && !box->window) {
        WCHAR kind[16] = {};
        GetClassNameW(HWND(wParam), kind, 16);
        // "#32770" is the window class of dialogs, which message boxes share. Activation of
        // another kind of window is passed over.
        if (lstrcmpW(kind, TEXT("#32770")) == 0) {
            box->window = HWND(wParam);
            box->opened.window = box->window;
            services->publish(box->opened);
        }
    }
    return CallNextHookEx(box ? box->hook : nullptr, code, wParam, lParam);
}

int WINAPI deviceMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    OpenBox box;
    box.opened.kind = DeviceEvent::Kind::MessageBoxOpen;
    box.opened.caption = caption ? toUtf8(caption) : "Error";
    box.opened.text = text ? toUtf8(text) : "";
    box.opened.type = type;
    // MessageBoxW does not return until the box is closed, so the hook that sees it open has to be
    // in place first. It is limited to this thread.
    box.hook = SetWindowsHookExW(WH_CBT, boxActivation, nullptr, GetCurrentThreadId());
    openBoxes.push_back(&box);
    const int result = MessageBoxW(owner, text, caption, type);
    openBoxes.pop_back();
    if (box.hook) UnhookWindowsHookEx(box.hook);
    // A box that was never reported as open, for example because it could not be created, gets no
    // closing event either.
    if (box.window) {
        DeviceEvent closed;
        closed.kind = DeviceEvent::Kind::MessageBoxClosed;
        closed.window = box.window;
        closed.result = result;
        services->publish(closed);
    }
    return result;
}

// The dialog being run: its procedure is wrapped so that the dialog is
// reported once its own initialisation is done.
struct OpenDialog {
    DLGPROC procedure = nullptr;
    // Null until the dialog has been initialised; the wrapper then uses it to match messages to
    // this entry.
    HWND window = nullptr;
};
// Nested dialogs stack up here, innermost last, under the same rule as the message boxes.
std::vector<OpenDialog*> openDialogs;

INT_PTR CALLBACK reportedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    OpenDialog* dialog = nullptr;
    // The loop does not stop at a match, so the innermost fitting dialog wins. WM_INITDIALOG also
    // fits an entry that has no window yet.
    for (OpenDialog* open : openDialogs)
        if (open->window == window || (!open->window && message == WM_INITDIALOG)) dialog = open;
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG. They belong to the innermost
    // dialog, which is still without a window.
    if (!dialog && !openDialogs.empty() && !openDialogs.back()->window) dialog = openDialogs.back();
    if (!dialog) return FALSE;
    const INT_PTR result = dialog->procedure ? dialog->procedure(window, message, wParam, lParam) : FALSE;
    if (message == WM_INITDIALOG && !dialog->window) {
        // The window is stored before the event goes out, so messages the sink sends to the dialog
        // already find their entry.
        dialog->window = window;
        DeviceEvent opened;
        opened.kind = DeviceEvent::Kind::DialogOpen;
        opened.window = window;
        services->publish(opened);
    }
    return result;
}

INT_PTR WINAPI deviceDialogBox(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM initParam) {
    OpenDialog dialog{procedure, nullptr};
    openDialogs.push_back(&dialog);
    // The plug-in's initParam passes through unchanged. That is why the wrapper finds its
    // procedure through the list and not through the parameter.
    const INT_PTR result =
        DialogBoxIndirectParamW(instance, dialogTemplate, owner, reportedDialogProc, initParam);
    openDialogs.pop_back();
    // As with message boxes, a dialog that did not get as far as its initialisation has no closing
    // event.
    if (dialog.window) {
        DeviceEvent closed;
        closed.kind = DeviceEvent::Kind::DialogClosed;
        closed.window = dialog.window;
        closed.result = result;
        services->publish(closed);
    }
    return result;
}

void Win32DeviceServices::pluginLoaded(HMODULE module) {
    struct Redirection {
        const char* library;
        const char* function;
        const void* replacement;
    };
    // Runs once the module is loaded, since its import table must already be filled. Both the
    // 32-bit and the plain "time" import go to deviceTime32.
    const Redirection redirections[] = {
        {"msvcrt.dll", "_time64", reinterpret_cast<const void*>(&deviceTime64)},
        {"msvcrt.dll", "_time32", reinterpret_cast<const void*>(&deviceTime32)},
        {"msvcrt.dll", "time", reinterpret_cast<const void*>(&deviceTime32)},
        {"kernel32.dll", "GetSystemTime", reinterpret_cast<const void*>(&deviceSystemTime)},
        {"kernel32.dll", "GetLocalTime", reinterpret_cast<const void*>(&deviceLocalTime)},
        {"user32.dll", "GetSystemMetrics", reinterpret_cast<const void*>(&deviceSystemMetrics)},
        {"user32.dll", "MessageBoxW", reinterpret_cast<const void*>(&deviceMessageBox)},
        {"user32.dll", "DialogBoxIndirectParamW", reinterpret_cast<const void*>(&deviceDialogBox)},
        {"shell32.dll", "ShellExecuteExW", reinterpret_cast<const void*>(&deviceShellExecuteEx)},
    };
    // The count is ignored: a plug-in need not import all of these functions.
    for (const Redirection& r : redirections)
        win32::redirectImport(module, r.library, r.function, r.replacement);
}

} // namespace

DeviceServices& deviceServices() {
    // Created on the first call, which also sets the services pointer and the DPI awareness. A
    // redirected function therefore has its device state, as pluginLoaded is called on this
    // object.
    static Win32DeviceServices instance;
    return instance;
}

} // namespace today
