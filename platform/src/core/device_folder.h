// Where the device lives on this machine: DIR/fs is its "\" and
// DIR/registry.reg its registry. The file system maps paths below the root;
// the registry keeps its file in the folder.
#pragma once
#include <string>

namespace wce::core {

// Makes DIR and DIR/fs where they are missing; folder is then DIR's
// canonical path. False with the reason in error when they cannot be made.
bool makeDeviceFolder(const std::string& directory, std::string* folder, std::string* error);
std::string registryFileOf(const std::string& folder);
// Makes a folder from makeDeviceFolder the device.
void useDeviceFolder(const std::string& folder);

// The host folder that is the device's "\"; empty while no device is set.
std::string fileSystemRoot();

} // namespace wce::core
