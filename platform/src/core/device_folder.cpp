/*
 * Creates the folder that stands for the device and remembers which one is in use.
 * makeDeviceFolder works only on the disk; its canonical result is meant for useDeviceFolder,
 * which sets the directory and the root derived from it under one lock. The getters in both
 * namespaces read that one shared record under the same mutex and return copies.
 */
#include "device_folder.h"

#include <filesystem>
#include <mutex>

#include "wce/host.h"

namespace wce::core {

namespace {

struct Device {
    std::mutex mutex;
    std::string directory;
    std::string root;
};

Device& device() {
    // Allocated once and never deleted, so the record stays usable while static destructors run.
    static auto* current = new Device;
    return *current;
}

bool makeFolder(const std::filesystem::path& path, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    if (code || !std::filesystem::is_directory(path)) {
        if (error)
            *error =
                path.string() + ": cannot create the folder: " + (code ? code.message() : "not a folder");
        return false;
    }
    return true;
}

} // namespace

bool makeDeviceFolder(const std::string& directory, std::string* folder, std::string* error) {
    if (directory.empty()) {
        if (error) *error = "no device folder given";
        return false;
    }
    std::filesystem::path path = std::filesystem::absolute(directory);
    if (!makeFolder(path, error) || !makeFolder(path / "fs", error)) return false;
    // canonical needs a path that exists, so it is resolved only after both folders are made.
    std::error_code code;
    *folder = std::filesystem::canonical(path, code).string();
    return true;
}

std::string registryFileOf(const std::string& folder) {
    return (std::filesystem::path(folder) / "registry.reg").string();
}

void useDeviceFolder(const std::string& folder) {
    std::lock_guard lock(device().mutex);
    device().directory = folder;
    device().root = (std::filesystem::path(folder) / "fs").string();
}

std::string fileSystemRoot() {
    std::lock_guard lock(device().mutex);
    return device().root;
}

} // namespace wce::core

namespace wce::host {

std::string deviceDirectory() {
    std::lock_guard lock(core::device().mutex);
    return core::device().directory;
}

} // namespace wce::host
