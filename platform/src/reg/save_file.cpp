#include "save_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

#include "file/write_all.h"

namespace wce::reg {

namespace {

// Room reserved beyond what the registry takes now, so that the changes
// that follow seldom need to ask the disk again.
constexpr off_t kSlack = 4096;

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Each writer's own new file, so that two processes never write into one.
std::string newFileName(const std::string& registry) { return registry + ".new-" + std::to_string(getpid()); }

} // namespace

int SaveFile::open(const std::string& registry) {
    if (fd_ >= 0) return 0;
    path_ = newFileName(registry);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) return errno;
    // Only this process ever has a file of this name; the lock tells
    // others that its writer is alive.
    flock(fd_, LOCK_EX | LOCK_NB);
    reserved_ = 0;
    return 0;
}

int SaveFile::reserve(const std::string& registry, size_t bytes) {
    if (int error = open(registry)) return error;
    if (static_cast<off_t>(bytes) <= reserved_) return 0;
    const off_t wanted = static_cast<off_t>(bytes) + kSlack;
    if (int error = posix_fallocate(fd_, 0, wanted)) {
        // What a failed reservation took is given back.
        const bool givenBack = ftruncate(fd_, reserved_) == 0;
        static_cast<void>(givenBack);
        return error;
    }
    reserved_ = wanted;
    return 0;
}

int SaveFile::replace(const std::string& registry, const std::string& bytes, bool flush,
                      struct stat* written) {
    if (int error = open(registry)) return error;
    // The file is written once, from its start.
    size_t done = 0;
    int error = wce::file::writeAll(fd_, bytes.data(), bytes.size(), &done);
    if (!error && ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) error = errno;
    if (!error && flush && fsync(fd_) != 0) error = errno;
    if (!error && fstat(fd_, written) != 0) error = errno;
    if (!error && rename(path_.c_str(), registry.c_str()) != 0) error = errno;
    if (error) {
        discard();
        return error;
    }
    close(fd_);
    fd_ = -1;
    reserved_ = 0;
    if (flush) flushFolderOf(registry);
    return 0;
}

void SaveFile::discard() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    forget();
}

void SaveFile::forget() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    reserved_ = 0;
}

void flushFolderOf(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

int flushFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

void removeLeftNewFiles(const std::string& registry) {
    std::filesystem::path path(registry);
    const std::string prefix = path.filename().string() + ".new-";
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), code)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !entry.is_regular_file(code)) continue;
        int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // A writer that is alive holds its file locked.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove(entry.path(), code);
        close(fd);
    }
}

} // namespace wce::reg
