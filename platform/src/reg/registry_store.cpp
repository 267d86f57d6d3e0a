/*
 * Keeps the registry tree in memory and its file in step, across threads and processes. An edit
 * already made to the tree goes to recordChange, which reserves room for the file and queues the
 * change. A later save locks the folder, has refresh replay the queue over whatever another
 * process wrote, and replaces the file whole. The stamp says which file contents the tree was
 * built on, so the two must change together. recordChange, refresh and save take no mutex
 * themselves: their callers hold the store's.
 */
#include "registry_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <winerror.h>

#include "file/host_errors.h"
#include "message_boundary.h"
#include "regedit_format.h"

namespace wce::reg {

namespace {

FileStamp stampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

// "/dev/a.reg" gives "/dev", "/a.reg" gives "/", and a bare "a.reg" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

LONG windowsError(int error) {
    // A folder standing where the new file goes, a file system that cannot
    // rename: nothing more precise than "cannot write" fits.
    DWORD code = error == EISDIR ? ERROR_CANTWRITE : wce::file::windowsError(error, {});
    return static_cast<LONG>(code == ERROR_GEN_FAILURE ? ERROR_CANTWRITE : code);
}

// Remembers why the file could not be written, the first reason a run met.
void noteFailure(Store& registry, int error) {
    if (registry.failure.empty())
        registry.failure = "cannot save the registry to " + registry.file + ": " + std::strerror(error);
}

enum class ReadResult { Read, Missing, Failed };

// The file's text and the stamp of exactly those contents.
ReadResult readFile(const std::string& path, std::string* text, FileStamp* stamp, std::string* error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // The stamp comes from the open descriptor, not the path: if another process renames a new
    // file into place during the read, it still describes the file being read.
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
    // The folder is locked, not the file, because a save renames a new file over the old one: a
    // lock on the old file would not hold back a process that opens the new one.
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

void Store::forgetChanges() {
    pending.clear();
    unsaved = false;
    unflushed = false;
    failure.clear();
    refused.clear();
}

Store& store() {
    // Never deleted, so code that runs at process exit can still use it, whatever order statics
    // are destroyed in.
    static auto* registry = new Store;
    return *registry;
}

bool loadRegistryFile(const std::string& path, std::string* error) {
    Store& registry = store();
    std::lock_guard guard(registry.mutex);
    // Must come before the lock below. save locks the old device's folder through a descriptor of
    // its own, and if both devices share a folder, it would wait forever for the lock this thread
    // already held. A failed save keeps the old device, with its changes still queued.
    if (save(true) != ERROR_SUCCESS) {
        if (error) *error = registry.failure;
        return false;
    }
    FileLock lock(path, true);
    if (!lock.held()) {
        if (error) *error = path + ": cannot lock the registry's folder: " + std::strerror(errno);
        return false;
    }
    removeLeftNewFiles(path);
    std::string text;
    FileStamp stamp;
    switch (readFile(path, &text, &stamp, error)) {
    case ReadResult::Failed:
        return false;
    case ReadResult::Missing:
        text.clear();
        stamp = FileStamp{};
        break;
    case ReadResult::Read:
        break;
    }
    // An empty file is what a power cut between a save and its flush can
    // leave on some file systems: an empty registry.
    auto tree = std::make_unique<Tree>();
    ParseError parseError;
    if (!text.empty() && !parseRegedit(text, *tree, &parseError)) {
        if (error) *error = path + ":" + std::to_string(parseError.line) + ": " + parseError.what;
        return false;
    }
    // Handles into the previous device's registry now fail as keys deleted.
    for (auto& root : registry.tree->roots)
        markDeleted(*root);
    // Every check that can refuse the device is behind us, so tree, path and stamp are replaced
    // together and a refusal leaves all three as they were.
    registry.tree = std::move(tree);
    registry.file = path;
    registry.stamp = stamp;
    registry.saveFile.discard();
    registry.forgetChanges();
    return true;
}

bool unchangedSinceRead() {
    Store& registry = store();
    struct stat info {};
    return !registry.file.empty() && stat(registry.file.c_str(), &info) == 0 &&
           stampOf(info) == registry.stamp;
}

// False means that the file is there but cannot be read or parsed; the tree then stays as last
// known, and RegOpenKeyExW goes on serving it.
bool refresh() {
    Store& registry = store();
    if (registry.file.empty()) return true;
    struct stat info {};
    if (stat(registry.file.c_str(), &info) != 0) {
        // Deleted while in use: the next save writes it again from memory.
        return errno == ENOENT;
    }
    if (stampOf(info) == registry.stamp) return true;
    std::string text;
    FileStamp stamp;
    ReadResult read = readFile(registry.file, &text, &stamp, nullptr);
    if (read == ReadResult::Missing) return true;
    if (read == ReadResult::Failed) return false;
    // Built apart from the live tree, so a malformed file does no harm to it. The queue is
    // replayed in the order the calls were made, as a value may be set in a key created just
    // before.
    Tree current;
    if (!text.empty() && !parseRegedit(text, current, nullptr)) return false;
    for (const Change& change : registry.pending)
        applyChange(current, change);
    takeContents(*registry.tree, current);
    registry.stamp = stamp;
    return true;
}

LONG recordChange(Change change) {
    Store& registry = store();
    if (registry.file.empty()) return ERROR_SUCCESS;
    // The caller has already edited the tree, so its formatted length is the size the file will
    // need. On an error the caller must undo that edit. Saving here instead would block, since the
    // registry calls still hold the folder lock that save takes.
    if (int error = registry.saveFile.reserve(registry.file, formatRegedit(*registry.tree).size())) {
        noteFailure(registry, error);
        registry.refused.push_back(describeChange(change));
        // Nothing is waiting for the file: it goes, rather than stay behind at the end.
        if (registry.pending.empty()) registry.saveFile.discard();
        return windowsError(error);
    }
    registry.pending.push_back(std::move(change));
    registry.unsaved = true;
    return ERROR_SUCCESS;
}

LONG save(bool flush) {
    Store& registry = store();
    // Cleared even if the save then fails, so a failing disk is not tried again after each
    // message. The queue remains, and the next recorded change or a flush tries again.
    registry.unsaved = false;
    if (registry.file.empty()) return ERROR_SUCCESS;
    if (registry.pending.empty()) {
        if (!flush || !registry.unflushed) return ERROR_SUCCESS;
        // An earlier save without a flush left only this to do. A file deleted since has nothing
        // to flush.
        if (int error = flushFile(registry.file); error && error != ENOENT) {
            noteFailure(registry, error);
            return windowsError(error);
        }
        flushFolderOf(registry.file);
        registry.unflushed = false;
        return ERROR_SUCCESS;
    }
    FileLock lock(registry.file, true);
    if (!lock.held()) {
        noteFailure(registry, errno);
        return windowsError(errno);
    }
    // Done under the exclusive lock, so no other process using that lock can write between this
    // look and the rename; without it, their changes would be overwritten.
    if (!refresh()) {
        if (registry.failure.empty())
            registry.failure = "cannot save the registry to " + registry.file +
                               ": the file was changed into one that does not load";
        return ERROR_BADDB;
    }
    struct stat written {};
    if (int error =
            registry.saveFile.replace(registry.file, formatRegedit(*registry.tree), flush, &written)) {
        noteFailure(registry, error);
        return windowsError(error);
    }
    // The rename keeps the inode and the time: the stamp of what the tree holds.
    registry.stamp = stampOf(written);
    // Emptied only once the new file is in place; the failures above return with the queue intact.
    registry.pending.clear();
    registry.unflushed = !flush;
    return ERROR_SUCCESS;
}

void saveChangesBetweenMessages() {
    Store& registry = store();
    // A look without the mutex keeps the usual case, nothing changed, cheap. It is repeated under
    // the mutex because another thread may have saved meanwhile.
    if (!registry.unsaved.load(std::memory_order_relaxed)) return;
    std::lock_guard guard(registry.mutex);
    if (registry.unsaved) save(false);
}

std::string unsavedMessage() {
    Store& registry = store();
    std::lock_guard guard(registry.mutex);
    std::vector<std::string> lost = registry.refused;
    for (const Change& change : registry.pending)
        lost.push_back(describeChange(change));
    if (registry.failure.empty() && lost.empty()) return "";
    std::string message =
        registry.failure.empty() ? "cannot save the registry to " + registry.file : registry.failure;
    if (lost.empty()) return message;
    // A few of them name what is lost; the count says how much.
    constexpr size_t kNamed = 5;
    message += " (not saved: ";
    for (size_t i = 0; i < lost.size() && i < kNamed; ++i)
        message += (i ? ", " : "") + lost[i];
    // With seven lost changes, five are named and " and 2 more" follows.
    if (lost.size() > kNamed) message += " and " + std::to_string(lost.size() - kNamed) + " more";
    return message + ")";
}

} // namespace wce::reg
