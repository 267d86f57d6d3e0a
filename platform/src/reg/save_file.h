// The new file a registry save writes before it renames it over the old one.
//
// It is made when a change starts a run of unsaved changes and stays open
// until they are saved: each change reserves in it the room the registry will
// take, so a folder that cannot be written or a disk that cannot hold the
// registry refuses the change itself, not a later save that nobody waits for.
// While open it is locked, so that another process starting on the device
// does not take it for the leftover of a writer that was killed.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace wce::reg {

class SaveFile {
public:
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile() { discard(); }

    // Makes the file beside `registry` (once) and makes sure it has room for
    // `bytes`. 0, or the errno of what failed.
    int reserve(const std::string& registry, size_t bytes);
    // Writes `bytes` into the file (made now if reserve was not called) and
    // renames it over `registry`. With `flush`, the file's contents are on
    // disk before the rename and the rename is on disk before it returns.
    // *written receives the new file's status. 0, or the errno of what
    // failed; the old file is then still whole. The file is closed either way.
    int replace(const std::string& registry, const std::string& bytes, bool flush, struct stat* written);
    // Removes the file, if one is open.
    void discard();
    // Closes it without removing it: in a child process after fork, where
    // the file is the parent's.
    void forget();

private:
    // Makes and locks the file unless it is open; 0 or errno.
    int open(const std::string& registry);

    int fd_ = -1;
    std::string path_;
    off_t reserved_ = 0;
};

// Puts the file's directory entry, and a rename into or out of it, on disk.
void flushFolderOf(const std::string& path);
// Puts a file's contents on disk; 0 or errno.
int flushFile(const std::string& path);

// New files of writers that were killed before their rename: those next to
// `registry` that no process holds open any more.
void removeLeftNewFiles(const std::string& registry);

} // namespace wce::reg
