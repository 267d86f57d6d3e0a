#include "device_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "reg/registry_store.h"
#include "wce/host.h"

namespace wce::file {

namespace {

struct Device {
    std::mutex mutex;
    std::string directory;
    std::string root;
};

Device& device() {
    static auto* current = new Device;
    return *current;
}

// A new registry holds the header and the blank line that follows it.
const char kEmptyRegistry[] = "REGEDIT4\r\n\r\n";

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

// Another process may be starting on the same device: the file appears whole
// (written under a name of this process's own, then linked into place) or
// not at all, never empty.
bool makeRegistry(const std::string& path, std::string* error) {
    // Held so that no other start takes this process's new file for one left by a killed writer.
    reg::FileLock lock(path, true);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return true;
    const std::string fresh = path + ".new-" + std::to_string(getpid());
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = path + ": cannot create the registry file: " + std::strerror(errno);
        return false;
    }
    bool ok = write(fd, kEmptyRegistry, sizeof kEmptyRegistry - 1) ==
              static_cast<ssize_t>(sizeof kEmptyRegistry - 1);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    int cause = 0;
    if (ok && link(fresh.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        cause = errno;
        ok = false;
    }
    unlink(fresh.c_str());
    if (!ok && error)
        *error = path + ": cannot write the registry file" +
                 (cause ? std::string(": ") + std::strerror(cause) : "");
    return ok;
}

} // namespace

std::string fileSystemRoot() {
    std::lock_guard lock(device().mutex);
    return device().root;
}

} // namespace wce::file

namespace wce::host {

bool setDevice(const std::string& directory, std::string* error) {
    if (directory.empty()) {
        if (error) *error = "no device folder given";
        return false;
    }
    std::filesystem::path folder = std::filesystem::absolute(directory);
    if (!file::makeFolder(folder, error) || !file::makeFolder(folder / "fs", error)) return false;
    std::error_code code;
    folder = std::filesystem::canonical(folder, code);
    std::string registry = (folder / "registry.reg").string();
    if (!file::makeRegistry(registry, error) || !reg::loadRegistryFile(registry, error)) return false;
    std::lock_guard lock(file::device().mutex);
    file::device().directory = folder.string();
    file::device().root = (folder / "fs").string();
    return true;
}

std::string deviceDirectory() {
    std::lock_guard lock(file::device().mutex);
    return file::device().directory;
}

} // namespace wce::host
