// What the platform offers its host beyond the Windows API: the emulated
// device (folder, screen, clock, zone, locale), fault injection, tracing,
// the host's event stream and the live-object report. The platform implements
// it; besides, only host code (today-host, benchmarks that set up a device)
// and tests include it. The plug-in never does; in-process servers such as
// the store take diagnostics.h and device_zone.h.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device_zone.h"
#include "diagnostics.h"

namespace wce::host {

// The device folder: DIR/fs is "\" and DIR/registry.reg the registry. The
// folder and fs are created when missing, the registry file by the first
// change saved. A malformed registry file is refused with a message naming
// its line and left untouched. The registry of the device in use before is
// saved first; when it cannot be, that device stays and the message says why.
bool setDevice(const std::string& directory, std::string* error);
std::string deviceDirectory();

// The registry's changes are saved between messages and at RegFlushKey, and
// put on disk at RegFlushKey and at the end of the process. saveRegistry
// does what the end does now: saves, puts the file on disk, and is false
// with what could not be saved and why when a change of this device was not
// saved, at its call or since ("cannot save the registry to
// DIR/registry.reg: No space left on device (not saved: KEY\VALUE)"). What it
// reports is lost then, and not reported again.
bool saveRegistry(std::string* error);

// Why this thread's last LoadLibraryW failed, in words ("not a module of
// this platform: no export table (not a shared library)"); empty after a
// load that worked.
std::string lastLoadProblem();

// Screen size in pixels and what GetDeviceCaps(LOGPIXELSY) reports.
void setScreen(int width, int height, int dpi);

// IANA zone name ("Europe/Ljubljana"); false when unknown.
bool setTimeZone(const std::string& zone, std::string* error);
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
// Each armed name with the calls counted since arming and how many failed.
struct ArmedFault {
    std::string name;
    long calls = 0;
    long failed = 0;
};
std::vector<ArmedFault> armedFaults();

// Switches on a tracing area, such as "store".
void enableTrace(const std::string& area);

// Where the events of diagnostics.h go.
using EventSink = std::function<void(const Event&)>;
void setEventSink(EventSink sink);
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
