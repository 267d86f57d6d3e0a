/*
 * Lists the calendar files under a path and reads them through an open descriptor. Listing follows
 * the path itself even if it is a link, walks a folder breadth first, and turns trouble below the
 * top folder into notices rather than a failure. A file is stamped once when listed and again when
 * opened, the second time from the descriptor, so the stamp a reader keeps belongs to the bytes it
 * gets. That second stamp's size is also the limit of what can be read.
 */
#include "store/calendar_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/property_line.h"

namespace pim {

namespace {

int64_t nanoseconds(const timespec& time) { return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

// The path is kept as given and is part of stamp equality, so one file reached by two paths has
// two different stamps.
FileStamp stampOf(const std::string& path, const struct stat& info) {
    return FileStamp{path,
                     uint64_t(info.st_dev),
                     uint64_t(info.st_ino),
                     int64_t(info.st_size),
                     nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

using Identity = std::pair<uint64_t, uint64_t>; // device, inode

// Inode numbers are unique only within a device, hence the pair.
Identity identityOf(const struct stat& info) { return {uint64_t(info.st_dev), uint64_t(info.st_ino)}; }

bool isCalendarName(std::string_view name) {
    constexpr std::string_view extension = ".ics";
    // A bare ".ics" is refused (4 <= 4), while "a.ics", with 5 characters, passes.
    if (name.size() <= extension.size()) return false;
    return sameName(name.substr(name.size() - extension.size()), extension);
}

// Empty on failure, which isInside takes as outside.
std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string text = resolved;
    std::free(resolved);
    return text;
}

bool isInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    if (path.compare(0, folder.size(), folder) != 0) return false;
    // A matching prefix must end at a path boundary: for the folder "/cal", "/cal/x" is inside but
    // "/calendar" is not. A folder ending in a slash, such as "/", already ends at one.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// On failure it returns straight after opendir, leaving errno for the caller's message.
bool namesOf(const std::string& folder, std::vector<std::string>* names) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return false;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names->emplace_back(name);
    }
    ::closedir(listing);
    // readdir promises no order; sorting settles which of two names for one file or folder is met
    // first.
    std::sort(names->begin(), names->end());
    return true;
}

} // namespace

FileListing listCalendarFiles(const std::string& path) {
    FileListing listing;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Kept at once, since building the strings below may change errno.
        const int error = errno;
        listing.error = error == ENOENT || error == ENOTDIR ? LoadError::NotFound : LoadError::Unreadable;
        listing.message =
            path + (listing.error == LoadError::NotFound ? ": no such file"
                                                         : ": " + std::string(std::strerror(error)));
        return listing;
    }
    // A file named directly is taken whatever its extension; folder stays false, which makes
    // loadCalendar fail if it cannot be read.
    if (S_ISREG(info.st_mode)) {
        listing.files.push_back(stampOf(path, info));
        return listing;
    }
    if (!S_ISDIR(info.st_mode)) {
        listing.error = LoadError::Unreadable;
        listing.message = path + ": not a regular file";
        return listing;
    }

    // Breadth first, without recursion: each folder knows its parent, so
    // that the .ics files of a subtree can be counted afterwards.
    struct Folder {
        std::string path;
        // Index in folders; the top folder names itself, so the loops treat index 0 apart.
        size_t parent;
        // First the folder's own calendar files, after the pass from the end those of its whole
        // subtree.
        size_t files = 0;
    };
    listing.folder = true;
    // Links are compared by resolved target, so the top must be resolved too. If that fails, root
    // is empty and no link is followed.
    const std::string root = realPath(path);
    std::vector<Folder> folders{{path, 0}};
    std::set<Identity> seenFolders{identityOf(info)};
    std::set<Identity> seenFiles;
    // folders grows during the loop, so it is walked by index and its size is read again each
    // time.
    for (size_t at = 0; at < folders.size(); ++at) {
        std::vector<std::string> names;
        if (!namesOf(folders[at].path, &names)) {
            const std::string problem = folders[at].path + ": " + std::strerror(errno);
            if (at == 0) {
                listing.error = LoadError::Unreadable;
                listing.message = problem;
                return listing;
            }
            listing.notices.push_back(problem);
            continue;
        }
        for (const std::string& name : names) {
            const std::string full = joined(folders[at].path, name);
            struct stat entry {};
            // lstat shows a link as a link. An entry that has gone since the folder was read is
            // passed over silently.
            if (::lstat(full.c_str(), &entry) != 0) continue;
            const bool calendarName = isCalendarName(name);
            if (S_ISLNK(entry.st_mode)) {
                // On success entry now describes the target, which the checks below then judge.
                if (::stat(full.c_str(), &entry) != 0) {
                    if (calendarName) listing.notices.push_back(full + ": a symbolic link to nothing");
                    continue;
                }
                // Dropped before the check on where it leads, so links that are of no interest
                // cause no notice.
                if (!S_ISDIR(entry.st_mode) && !calendarName) continue;
                if (!isInside(realPath(full), root)) {
                    listing.notices.push_back(full + ": a symbolic link out of the folder, not followed");
                    continue;
                }
            }
            if (S_ISDIR(entry.st_mode)) {
                // Hidden folders are other programs' (version control,
                // synchronisation state), not calendars.
                if (name.front() == '.') continue;
                // A folder already seen under another name is not queued again; this is what ends
                // link cycles.
                if (seenFolders.insert(identityOf(entry)).second) folders.push_back({full, at});
                continue;
            }
            if (!calendarName) continue;
            if (!S_ISREG(entry.st_mode)) {
                listing.notices.push_back(full + ": not a regular file");
                continue;
            }
            // Counted even if the file is a duplicate, so a folder holding only second names is
            // not reported as empty.
            ++folders[at].files;
            // The same file under a second name is read once.
            if (seenFiles.insert(identityOf(entry)).second) listing.files.push_back(stampOf(full, entry));
        }
    }
    // Children come after their parents, so one pass from the end adds each
    // subtree into its parent.
    for (size_t at = folders.size(); at-- > 1;)
        folders[folders[at].parent].files += folders[at].files;
    // Only the topmost folder of an empty subtree is named: if a/b/c holds nothing but its top's
    // other folders do, a is reported and b and c are not, their parents' counts being 0.
    for (size_t at = 0; at < folders.size(); ++at)
        if (folders[at].files == 0 && (at == 0 || folders[folders[at].parent].files > 0))
            listing.notices.push_back(folders[at].path + ": no .ics file in this folder");
    // Breadth first finds b.ics before a/x.ics; sorting restores path order, and loadCalendar
    // compares whole lists position by position.
    std::sort(listing.files.begin(), listing.files.end(),
              [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    return listing;
}

std::unique_ptr<CalendarFileSource> CalendarFileSource::open(const std::string& path, std::string* problem) {
    // Not blocking: a FIFO put in the file's place since it was listed must
    // not hold the open up; it is refused below like any other non-file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *problem = path + ": cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so a file swapped in meanwhile cannot be mistaken for
    // the one opened.
    if (::fstat(descriptor, &info) != 0) {
        *problem = path + ": cannot be read: " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *problem = path + ": not a regular file";
    } else {
        problem->clear();
        // From here the source owns the descriptor; the failing branches fall through to the close
        // below.
        return std::unique_ptr<CalendarFileSource>(new CalendarFileSource(descriptor, stampOf(path, info)));
    }
    ::close(descriptor);
    return nullptr;
}

CalendarFileSource::~CalendarFileSource() { ::close(descriptor_); }

// May give fewer bytes than asked for, so callers loop until got is 0. With size 10, offset 8 and
// room 100, 3 bytes are asked for and at most 2 reported.
std::string CalendarFileSource::read(uint64_t offset, char* out, size_t room, size_t* got) {
    // What grows after the open is left for the next reload, which sees the
    // new size. One byte more is asked for, so that a file whose size says
    // nothing of what reading it gives (as under /proc) still reports its
    // read error.
    const uint64_t size = this->size();
    *got = 0;
    // Also keeps the unsigned size - offset below from wrapping.
    if (offset > size) return {};
    room = size_t(std::min<uint64_t>(room, size - offset + 1));
    for (;;) {
        const ssize_t read = ::pread(descriptor_, out, room, off_t(offset));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return stamp_.path + ": cannot be read: " + std::strerror(errno);
        *got = size_t(std::min<uint64_t>(uint64_t(read), size - offset));
        return {};
    }
}

std::string readCalendarFile(const std::string& path, std::string* text, FileStamp* stamp) {
    std::string problem;
    const std::unique_ptr<CalendarFileSource> file = CalendarFileSource::open(path, &problem);
    if (!file) return problem;
    *stamp = file->stamp();
    // The spare byte leaves room for a last read at the end of the file; without it a file of size
    // 0 would never be read and its error never seen.
    text->resize(size_t(file->size()) + 1);
    size_t got = 0;
    for (size_t more = 1; more > 0 && got < text->size(); got += more) {
        problem = file->read(got, text->data() + got, text->size() - got, &more);
        if (!problem.empty()) break;
    }
    // Drops the spare byte, and the tail too if the file has shrunk or a read failed.
    text->resize(std::min(got, size_t(file->size())));
    return problem;
}

} // namespace pim
