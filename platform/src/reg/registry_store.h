// The device's one registry: the tree in memory and the file it lives in.
//
// Changes are made in memory and saved together: when the thread that made
// them goes back to its message queue, at RegFlushKey and at the end of the
// process (or when another device is set). A save writes the whole registry
// to a new file and renames it over the old one, so the file on disk always
// holds a complete registry, with every group of changes made between two
// saves in it or none of them. Only RegFlushKey and the end put the file on
// disk (fsync of file and folder); a save between them survives the
// process's end, not a power cut.
//
// Several processes may use one device: each change and each save is made
// under a lock on the device folder, to the file's current contents, so no
// process undoes another's change.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pending_changes.h"
#include "registry_tree.h"
#include "save_file.h"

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
    // Made in memory since the last save, in their order.
    std::vector<Change> pending;
    SaveFile saveFile;
    // A change was made since the last save was tried: the next message
    // boundary saves.
    std::atomic<bool> unsaved{false};
    // The file was saved without being put on disk since.
    bool unflushed = false;
    // Why a change of this device could not be saved, and which changes
    // were refused for it (what a later save did not make good).
    std::string failure;
    std::vector<std::string> refused;

    // Drops the unsaved changes and what is known about failed saves, for
    // a registry read anew (the new file is the caller's to deal with).
    void forgetChanges();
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

// Reads the registry file of a device and makes it the registry; a device
// without one has an empty registry, whose file the first save makes. A
// malformed file is refused ("PATH:LINE: what is wrong") and the registry
// stays as it was. The registry in use before is saved first; when that
// fails, it stays in use and the message says why.
bool loadRegistryFile(const std::string& path, std::string* error);

// True when the file is the one the tree was last read from or written to,
// asked without the folder's lock: a writer replaces the file whole, by a
// rename, so the file a look finds is always one complete registry, and when
// it is the one the tree holds there is nothing to read. False also when the
// file cannot be looked at (refresh decides under the lock). The caller holds
// the store's mutex.
bool unchangedSinceRead();

// Brings the tree to the file's current contents, with this process's
// unsaved changes made again on top, when another process has changed the
// file since this one last read or wrote it. Keys that are still there stay
// the same objects, so open handles keep working; keys that are gone are
// marked deleted. False when the file has become unreadable or malformed: the
// tree is then left as it was. The caller holds the store's mutex and a
// FileLock.
bool refresh();

// Records a change just made to the tree and reserves the room the registry
// now needs in the new file of the next save. ERROR_SUCCESS, or the Windows
// error of why the file cannot be written: the change is then not recorded
// and the caller undoes it in the tree. The caller holds the store's mutex
// and an exclusive FileLock.
LONG recordChange(Change change);

// Saves the unsaved changes (when there are any); with `flush`, the file is
// on disk afterwards, also when an earlier save left it unflushed.
// ERROR_SUCCESS or the Windows error of why the file cannot be written; the
// changes then stay unsaved, for the next save. The caller holds the store's
// mutex and no FileLock.
LONG save(bool flush);

// The message about the changes of this device that could not be saved
// ("cannot save the registry to PATH: REASON (not saved: ...)"); empty when
// every change was saved.
std::string unsavedMessage();

} // namespace wce::reg
