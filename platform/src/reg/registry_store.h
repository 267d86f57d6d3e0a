// The device's one registry: the tree in memory and the file it lives in.
// Every change is written back at once, atomically, so the file on disk is
// always a complete registry. Several processes may use one device: each
// change is made under a lock on the device folder, to the file's current
// contents, so no process undoes another's change.
#pragma once
#include <sys/types.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "registry_tree.h"

namespace wce::reg {

// Which contents of the file the tree holds: a writer elsewhere replaces the
// file (a new inode) or an editor rewrites it (a new size or time).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};

    bool operator==(const FileStamp& other) const;
};

struct Store {
    std::recursive_mutex mutex;
    std::unique_ptr<Tree> tree = std::make_unique<Tree>();
    // Empty until a device is set: the registry then lives in memory only.
    std::string file;
    FileStamp stamp;
};

Store& store();

// A lock shared by every process on the folder that holds a registry file:
// exclusive around a change, shared around reading the file. Taken after the
// store's mutex. held() is false when the folder cannot be opened.
class FileLock {
public:
    FileLock(const std::string& file, bool exclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Creates an empty registry file at path unless one is there. Another process
// may be starting on the same device: the file appears whole (written under a
// name of this process's own, then linked into place) or not at all, never
// empty.
bool makeRegistryFile(const std::string& path, std::string* error);

// Reads the registry file of a device and makes it the registry. A malformed
// file is refused ("PATH:LINE: what is wrong") and the registry stays as it was.
bool loadRegistryFile(const std::string& path, std::string* error);

// Brings the tree to the file's current contents when another process has
// changed the file since this one last read or wrote it. Keys that are still
// in the file stay the same objects, so open handles keep working; keys that
// are gone from it are marked deleted. False when the file has become
// unreadable or malformed: the tree is then left as it was. The caller holds
// the store's mutex and a FileLock.
bool refresh();

// Writes the tree to the file: a new file beside it under a name of this
// process's own, flushed, renamed over the old one. False when that failed;
// the old file is then still whole. The caller holds the store's mutex and an
// exclusive FileLock.
bool persist();

} // namespace wce::reg
