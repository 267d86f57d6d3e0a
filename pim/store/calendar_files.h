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
#include <memory>
#include <string>
#include <vector>

#include "store/byte_source.h"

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

// A regular file open for reading a piece at a time, but no further than
// the size it had when it was opened; closed when it goes.
class CalendarFileSource : public ByteSource {
public:
    // Null, with what went wrong (naming the file), if it cannot be opened.
    static std::unique_ptr<CalendarFileSource> open(const std::string& path, std::string* problem);
    ~CalendarFileSource() override;
    CalendarFileSource(const CalendarFileSource&) = delete;
    CalendarFileSource& operator=(const CalendarFileSource&) = delete;

    std::string read(uint64_t offset, char* out, size_t room, size_t* got) override;
    uint64_t size() const override { return uint64_t(stamp_.size); }
    // What the open file was.
    const FileStamp& stamp() const { return stamp_; }

private:
    CalendarFileSource(int descriptor, FileStamp stamp) : descriptor_(descriptor), stamp_(std::move(stamp)) {}

    int descriptor_;
    FileStamp stamp_;
};

// Reads a regular file whole, as above; stamp is what the open file was.
// Empty text on success, else what went wrong, naming the file.
std::string readCalendarFile(const std::string& path, std::string* text, FileStamp* stamp);

} // namespace pim
