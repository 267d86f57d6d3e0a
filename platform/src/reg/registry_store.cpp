#include "registry_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "regedit_format.h"

namespace wce::reg {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void syncDirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

Store& store() {
    static auto* registry = new Store;
    return *registry;
}

bool loadRegistryFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = path + ": cannot read the registry file: " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto tree = std::make_unique<Tree>();
    ParseError parseError;
    if (!parseRegedit(text.str(), *tree, &parseError)) {
        if (error) *error = path + ":" + std::to_string(parseError.line) + ": " + parseError.what;
        return false;
    }
    Store& registry = store();
    std::lock_guard lock(registry.mutex);
    // Handles into the previous device's registry now fail as keys deleted.
    for (auto& root : registry.tree->roots)
        markDeleted(*root);
    registry.tree = std::move(tree);
    registry.file = path;
    return true;
}

bool persist() {
    Store& registry = store();
    if (registry.file.empty()) return true;
    std::string bytes = formatRegedit(*registry.tree);
    std::string fresh = registry.file + ".new";
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(fresh.c_str(), registry.file.c_str()) != 0) {
        unlink(fresh.c_str());
        return false;
    }
    syncDirectoryOf(registry.file);
    return true;
}

} // namespace wce::reg
