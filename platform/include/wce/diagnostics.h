// What the platform offers code that runs on it, besides the Windows API, so
// that a host can watch it: the live-object report's tracking, the host's
// event stream and its trace switches, and UTF-8 <-> UTF-16 text. In-process
// servers (the appointment store) include this; the plug-in never does.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "../windef.h"

namespace wce {
// Objects that are not handles but must not outlive their owner (COM objects,
// system strings) register here for the live-object report. kind is a text
// that lasts as long as the program, and so is a description given as a
// plain text; a describer makes the description only when a report asks for
// it, while the object is still live, so that objects made by the thousand
// cost little to register.
using Describer = std::string (*)(const void* object);
void trackObject(const void* object, const char* kind, const std::string& description);
void trackObject(const void* object, const char* kind, const char* lastingDescription);
void trackObject(const void* object, const char* kind, Describer describe);
void untrackObject(const void* object);
// For registries that must tell their own objects from stray pointers: only
// an object registered under the same kind (the same text) counts.
bool isTracked(const void* object, const char* kind);
// Whether it was registered under kind; it is no longer.
bool untrackObject(const void* object, const char* kind);
std::string narrow(const WCHAR* text);
std::string narrow(const WCHAR* text, size_t length);
std::u16string widen(const std::string& utf8);
} // namespace wce

namespace wce::host {

// Events the host reports: program launches, modal windows, store queries.
struct Event {
    enum class Kind { Launch, MessageBoxOpen, MessageBoxClosed, DialogOpen, DialogClosed, StoreQuery };
    Kind kind;
    HWND window = nullptr;   // the message box or dialog
    std::string file;        // Launch
    std::string parameters;  // Launch
    bool ok = true;          // Launch
    std::string caption;     // MessageBoxOpen
    std::string text;        // MessageBoxOpen
    unsigned type = 0;       // MessageBoxOpen
    intptr_t result = 0;     // MessageBoxClosed, DialogClosed
    std::string restriction; // StoreQuery
    long count = 0;          // StoreQuery
};
// Hands the event to the host's sink; nothing happens while none is set.
void publish(const Event& event);

// Tracing areas, such as "store", that the host switched on.
bool traceEnabled(const std::string& area);

// The appointment store's object-model methods are fault points as well,
// named "Interface.Method" (IPOutlookApp.Logon); the store asks here at the
// start of each, with its own return address as the caller.
bool methodShouldFail(const char* name, const void* caller);
// Whether any fault is armed at all; while none is, no method need ask.
extern std::atomic<bool> anyFaultArmed;
// The same, read inline: entry points called thousands of times in a row ask
// this first, and only then, along a way of their own, under their name.
inline bool anyFaultArmedNow() { return anyFaultArmed.load(std::memory_order_relaxed); }

} // namespace wce::host
