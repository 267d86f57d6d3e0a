/*
 * Keeps the one device locale, made on first use from the environment and replaced by setLocale.
 * The name is read and written under localeMutex, while its two code pages and the generation are
 * atomics that can be read without the lock. Both ways of setting the name go through
 * noteCodePages under that lock, so the derived values follow the name.
 */
#include "nls/device_locale.h"

#include <winbase.h>
#include <winnls.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "fault/fault.h"
#include "wce/host.h"

namespace wce::nls {

namespace {

// Never destroyed, so it still works for calls made while static objects are torn down.
std::mutex& localeMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

LocaleName fromEnvironment() {
    // The first variable that names a real locale wins, as setlocale reads
    // them; "C" and "POSIX" say nothing about the user's language.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string text = value;
        if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0) continue;
        LocaleName name;
        // A variable that is set but cannot be resolved ends the search: an unknown name in LC_ALL
        // gives en-US even when LANG is de_DE.UTF-8.
        if (resolveLocaleName(text, &name)) return name;
        break;
    }
    LocaleName fallback;
    resolveLocaleName("en-US", &fallback);
    return fallback;
}

std::atomic<UINT> ansiCodePage{0};
std::atomic<UINT> oemCodePage{0};
std::atomic<unsigned> generation{0};

void noteCodePages(const LocaleName& name) {
    ansiCodePage.store(ansiCodePageOfTag(name.tag));
    oemCodePage.store(oemCodePageOfTag(name.tag));
    // Raised while localeMutex is held: a thread that sees the new number and then asks for the
    // name waits for the lock and gets the new name.
    generation.fetch_add(1);
}

// The caller must hold localeMutex, also while it uses the reference, which is to the shared name
// itself.
LocaleName& current() {
    static auto* name = [] {
        auto* first = new LocaleName(fromEnvironment());
        noteCodePages(*first);
        return first;
    }();
    return *name;
}

// Zero means that no locale was set yet. current() then fills both pages, and since no tag yields
// page 0, later calls return without the lock.
UINT codePageOnceSet(const std::atomic<UINT>& page) {
    if (UINT known = page.load()) return known;
    std::lock_guard lock(localeMutex());
    current();
    return page.load();
}

} // namespace

LocaleName deviceLocale() {
    std::lock_guard lock(localeMutex());
    return current();
}

UINT deviceAnsiCodePage() { return codePageOnceSet(ansiCodePage); }
UINT deviceOemCodePage() { return codePageOnceSet(oemCodePage); }
unsigned deviceLocaleGeneration() { return generation.load(); }

} // namespace wce::nls

namespace wce::host {

bool setLocale(const std::string& tag, std::string* error) {
    nls::LocaleName name;
    // Resolved before anything is touched, so an unknown tag leaves the old locale in force.
    if (!nls::resolveLocaleName(tag, &name)) {
        if (error) *error = "unknown locale \"" + tag + "\" (expected a tag such as en-US, de-DE or sl_SI)";
        return false;
    }
    std::lock_guard lock(nls::localeMutex());
    nls::current() = name;
    nls::noteCodePages(name);
    return true;
}

std::string locale() { return nls::deviceLocale().tag; }

} // namespace wce::host

extern "C" {

// These three cannot fail; an armed fault only counts the call.
LCID WINAPI GetUserDefaultLCID(void) {
    (void)WCE_FAULT();
    return wce::nls::lcidOfTag(wce::nls::deviceLocale().tag);
}

LCID WINAPI GetSystemDefaultLCID(void) {
    (void)WCE_FAULT();
    return wce::nls::lcidOfTag(wce::nls::deviceLocale().tag);
}

UINT WINAPI GetACP(void) {
    (void)WCE_FAULT();
    return wce::nls::deviceAnsiCodePage();
}

} // extern "C"
