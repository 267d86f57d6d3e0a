// Opening a device: its folder (core) and the registry that lives in it. The
// device is taken only when its registry loads, so a malformed registry file
// refuses the whole device and leaves the previous one in use.
#include <errno.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/device_folder.h"
#include "registry_store.h"
#include "wce/host.h"

namespace wce::reg {

namespace {

// The clean end of a process that did not save the registry itself.
void saveAtExit() {
    Store& registry = store();
    std::lock_guard guard(registry.mutex);
    // Most programs saved at their own end (today-host does): nothing is
    // left then, and nothing of the process's other statics is needed.
    if (registry.pending.empty() && !registry.unflushed && registry.failure.empty() &&
        registry.refused.empty())
        return;
    save(true);
    const std::string message = unsavedMessage();
    if (!message.empty()) std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// A child made by fork has the parent's changes in memory, but they are the
// parent's to save.
void forgetParentsChanges() {
    Store& registry = store();
    registry.saveFile.forget();
    registry.forgetChanges();
}

} // namespace

} // namespace wce::reg

namespace wce::host {

bool setDevice(const std::string& directory, std::string* error) {
    static std::once_flag hooks;
    std::call_once(hooks, [] {
        std::atexit(reg::saveAtExit);
        pthread_atfork(nullptr, nullptr, reg::forgetParentsChanges);
    });
    std::string folder;
    if (!core::makeDeviceFolder(directory, &folder, error)) return false;
    if (!reg::loadRegistryFile(core::registryFileOf(folder), error)) return false;
    core::useDeviceFolder(folder);
    return true;
}

bool saveRegistry(std::string* error) {
    reg::Store& registry = reg::store();
    std::lock_guard guard(registry.mutex);
    reg::save(true);
    const std::string message = reg::unsavedMessage();
    if (error) *error = message;
    // Said once: what could not be saved now is lost, and the end of the
    // process does not report it again.
    registry.saveFile.discard();
    registry.forgetChanges();
    return message.empty();
}

} // namespace wce::host
