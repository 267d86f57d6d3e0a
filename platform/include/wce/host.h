// What the platform offers its host beyond the Windows API: the emulated
// device (folder, screen, clock, zone, locale), fault injection, tracing,
// the host's event stream and the live-object report. Only host code and
// tests include this; the plug-in never does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../windef.h"

namespace wce::host {

// The device folder: DIR/fs is "\" and DIR/registry.reg the registry. The
// folder and both parts are created when missing. A malformed registry file
// is refused with a message naming its line and left untouched.
bool setDevice(const std::string& directory, std::string* error);
std::string deviceDirectory();

// Screen size in pixels and what GetDeviceCaps(LOGPIXELSY) reports.
void setScreen(int width, int height, int dpi);

// IANA zone name ("Europe/Ljubljana"); false when unknown.
bool setTimeZone(const std::string& zone, std::string* error);
std::string timeZone();
// Locale tag ("en-US", "de-DE", "sl_SI"); false when ICU has no such locale.
bool setLocale(const std::string& tag, std::string* error);
std::string locale();

// The device clock: real unless frozen; a frozen clock moves only by
// advanceClock/setClock. Times are local wall-clock times in the device zone.
bool freezeClock(int year, int month, int day, int hour, int minute, int second, std::string* error);
bool setClock(int year, int month, int day, int hour, int minute, int second, std::string* error);
void advanceClock(int64_t seconds);
bool clockFrozen();
// Seconds since 1970-01-01 UTC on the device clock.
int64_t clockNow();

// Fault injection: "NAME" fails every call, "NAME:N" only the Nth call counted
// from arming; comma-separated. Unknown names are refused, naming them.
bool armFaults(const std::string& spec, std::string* error);
void disarmFaults();
// With true, faults count only the calls that loaded modules (the plug-in,
// the store) make, not those of the program or of the platform itself.
void countModuleCallsOnly(bool only);
bool isPlatformCall(const std::string& name);
// Every name that fault injection accepts, sorted.
std::vector<std::string> faultPointNames();
// The appointment store's object-model methods are fault points as well,
// named "Interface.Method" (IPOutlookApp.Logon); the store asks here at the
// start of each, with its own return address as the caller.
bool methodShouldFail(const char* name, const void* caller);
// Each armed name with the calls counted since arming and how many failed.
struct ArmedFault {
    std::string name;
    long calls = 0;
    long failed = 0;
};
std::vector<ArmedFault> armedFaults();

// Tracing areas, such as "store".
void enableTrace(const std::string& area);
bool traceEnabled(const std::string& area);

// Events the host reports: program launches, modal windows, store queries.
struct Event {
    enum class Kind { Launch, MessageBoxOpen, MessageBoxClosed, DialogOpen, DialogClosed, StoreQuery };
    Kind kind;
    HWND window = nullptr;    // the message box or dialog
    std::string file;         // Launch
    std::string parameters;   // Launch
    bool ok = true;           // Launch
    std::string caption;      // MessageBoxOpen
    std::string text;         // MessageBoxOpen
    unsigned type = 0;        // MessageBoxOpen
    intptr_t result = 0;      // MessageBoxClosed, DialogClosed
    std::string restriction;  // StoreQuery
    long count = 0;           // StoreQuery
};
using EventSink = std::function<void(const Event&)>;
void setEventSink(EventSink sink);
void publish(const Event& event);
// What a launch answers (default: reported as started).
void setLaunchResult(bool ok);

// Objects alive in the handle table and the tracked objects (COM objects,
// system strings), each with its kind and a short description.
struct LiveObject {
    std::string kind;
    std::string description;
    uint64_t id;
};
std::vector<LiveObject> liveObjects();

} // namespace wce::host

namespace wce {
// Objects that are not handles but must not outlive their owner (COM objects,
// system strings) register here for the live-object report.
void trackObject(const void* object, const char* kind, const std::string& description);
void untrackObject(const void* object);
std::string narrow(const WCHAR* text);
std::string narrow(const WCHAR* text, size_t length);
std::u16string widen(const std::string& utf8);
} // namespace wce
