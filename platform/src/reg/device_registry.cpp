// Opening a device: its folder (core) and the registry that lives in it. The
// device is taken only when its registry loads, so a malformed registry file
// refuses the whole device and leaves the previous one in use.
#include "core/device_folder.h"
#include "registry_store.h"
#include "wce/host.h"

namespace wce::host {

bool setDevice(const std::string& directory, std::string* error) {
    std::string folder;
    if (!core::makeDeviceFolder(directory, &folder, error)) return false;
    const std::string registry = core::registryFileOf(folder);
    if (!reg::makeRegistryFile(registry, error) || !reg::loadRegistryFile(registry, error)) return false;
    core::useDeviceFolder(folder);
    return true;
}

} // namespace wce::host
