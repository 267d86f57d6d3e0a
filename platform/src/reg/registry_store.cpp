#include "registry_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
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

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

void syncDirectoryOf(const std::string& path) {
    int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

FileStamp stampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

// Each writer's own new file, so that two processes never write into one.
std::string freshName(const std::string& file) { return file + ".new-" + std::to_string(getpid()); }

enum class FreshFile { Written, NotCreated, NotWritten };

// Puts bytes into a new file of this process's own (see freshName), on disk
// before it returns; *info (when given) receives the written file's status.
// A file that was made but not written is removed again. On NotCreated errno
// tells why.
FreshFile writeFreshFile(const std::string& fresh, const std::string& bytes, struct stat* info) {
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return FreshFile::NotCreated;
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0 && (!info || fstat(fd, info) == 0);
    ok = close(fd) == 0 && ok;
    if (ok) return FreshFile::Written;
    unlink(fresh.c_str());
    return FreshFile::NotWritten;
}

// New files of writers that were killed before their rename. Called under
// the exclusive lock: no writer is between its new file and its rename then.
void removeLeftNewFiles(const std::string& file) {
    std::filesystem::path path(file);
    const std::string prefix = path.filename().string() + ".new-";
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), code)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(code))
            std::filesystem::remove(entry.path(), code);
    }
}

enum class ReadResult { Read, Missing, Failed };

// The file's text and the stamp of exactly those contents.
ReadResult readFile(const std::string& path, std::string* text, FileStamp* stamp, std::string* error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        int cause = errno;
        if (fd >= 0) close(fd);
        if (error) *error = path + ": cannot read the registry file: " + std::strerror(cause);
        return cause == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    text->clear();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = path + ": cannot read the registry file: " + std::strerror(errno);
            close(fd);
            return ReadResult::Failed;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    *stamp = stampOf(info);
    return ReadResult::Read;
}

} // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

FileLock::FileLock(const std::string& file, bool exclusive) {
    fd_ = open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    // Closing the folder releases the lock.
    if (fd_ >= 0) close(fd_);
}

Store& store() {
    static auto* registry = new Store;
    return *registry;
}

bool makeRegistryFile(const std::string& path, std::string* error) {
    // A new registry holds the header and the blank line that follows it.
    static const std::string kEmptyRegistry = "REGEDIT4\r\n\r\n";
    // Held so that no other start takes this process's new file for one left by a killed writer.
    FileLock lock(path, true);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return true;
    const std::string fresh = freshName(path);
    switch (writeFreshFile(fresh, kEmptyRegistry, nullptr)) {
    case FreshFile::NotCreated:
        if (error) *error = path + ": cannot create the registry file: " + std::strerror(errno);
        return false;
    case FreshFile::NotWritten:
        if (error) *error = path + ": cannot write the registry file";
        return false;
    case FreshFile::Written:
        break;
    }
    // A file that another start made meanwhile serves as well.
    const bool linked = link(fresh.c_str(), path.c_str()) == 0 || errno == EEXIST;
    const int cause = errno;
    unlink(fresh.c_str());
    if (!linked && error) *error = path + ": cannot write the registry file: " + std::strerror(cause);
    return linked;
}

bool loadRegistryFile(const std::string& path, std::string* error) {
    FileLock lock(path, true);
    if (!lock.held()) {
        if (error) *error = path + ": cannot lock the registry's folder: " + std::strerror(errno);
        return false;
    }
    removeLeftNewFiles(path);
    std::string text;
    FileStamp stamp;
    if (readFile(path, &text, &stamp, error) != ReadResult::Read) return false;
    auto tree = std::make_unique<Tree>();
    ParseError parseError;
    if (!parseRegedit(text, *tree, &parseError)) {
        if (error) *error = path + ":" + std::to_string(parseError.line) + ": " + parseError.what;
        return false;
    }
    Store& registry = store();
    std::lock_guard guard(registry.mutex);
    // Handles into the previous device's registry now fail as keys deleted.
    for (auto& root : registry.tree->roots)
        markDeleted(*root);
    registry.tree = std::move(tree);
    registry.file = path;
    registry.stamp = stamp;
    return true;
}

bool refresh() {
    Store& registry = store();
    if (registry.file.empty()) return true;
    struct stat info {};
    if (stat(registry.file.c_str(), &info) != 0) {
        // Deleted while in use: the next change writes it again from memory.
        return errno == ENOENT;
    }
    if (stampOf(info) == registry.stamp) return true;
    std::string text;
    FileStamp stamp;
    ReadResult read = readFile(registry.file, &text, &stamp, nullptr);
    if (read == ReadResult::Missing) return true;
    if (read == ReadResult::Failed) return false;
    Tree current;
    if (!parseRegedit(text, current, nullptr)) return false;
    takeContents(*registry.tree, current);
    registry.stamp = stamp;
    return true;
}

bool persist() {
    Store& registry = store();
    if (registry.file.empty()) return true;
    std::string bytes = formatRegedit(*registry.tree);
    std::string fresh = freshName(registry.file);
    struct stat info {};
    if (writeFreshFile(fresh, bytes, &info) != FreshFile::Written) return false;
    if (rename(fresh.c_str(), registry.file.c_str()) != 0) {
        unlink(fresh.c_str());
        return false;
    }
    // The rename keeps the inode and the time: the stamp of what the tree holds.
    registry.stamp = stampOf(info);
    syncDirectoryOf(registry.file);
    return true;
}

} // namespace wce::reg
