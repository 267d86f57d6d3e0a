// The files a calendar path stands for, how each one is recognised when it
// is asked for again, and reading one of them.
//
// A path is one .ics file, or a folder whose .ics files are read with those
// of its subfolders (one folder per calendar, one file per event, as
// synchronising tools lay them out). Symbolic links are followed only while
// they stay inside the folder, and no folder is read twice, so a link back
// up the tree ends there. Only regular files are read: a FIFO or a device
// under a calendar's name is refused, naming it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pim {

enum class LoadError { None, NotFound, Unreadable };

// What changes when a file is rewritten or replaced: a rename puts another
// inode under the name, a rewrite in place moves the status-change time even
// when the modification time is set back.
struct FileStamp {
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds
    int64_t changed = 0;  // nanoseconds

    bool operator==(const FileStamp&) const = default;
};

struct FileListing {
    LoadError error = LoadError::None;
    std::string message; // why the path cannot be read at all
    bool folder = false;
    std::vector<FileStamp> files;     // by path
    std::vector<std::string> notices; // what was passed over, one line each
};

FileListing listCalendarFiles(const std::string& path);

// Reads a regular file whole, but no further than the size it had when it
// was opened; stamp is what the open file was. Empty text on success, else
// what went wrong, naming the file.
std::string readCalendarFile(const std::string& path, std::string* text, FileStamp* stamp);

} // namespace pim
