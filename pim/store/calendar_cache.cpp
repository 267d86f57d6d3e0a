#include "store/calendar_cache.h"

#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace pim {

namespace {

struct CachedFile {
    FileStamp stamp;
    std::shared_ptr<const CalendarFile> parsed;
};

struct CachedSource {
    std::vector<FileStamp> stamps;
    std::vector<std::string> notices;
    std::shared_ptr<Calendar> calendar;
};

// Held by loadCalendar while it reads and parses, so parse can use the maps without locking, and
// two callers who meet the same change do not both parse it.
std::mutex cacheMutex;
std::map<std::string, CachedFile> files;
std::map<std::string, CachedSource> sources;
uint64_t parses = 0;

LoadResult failure(LoadError error, std::string message) { return {nullptr, error, std::move(message)}; }

std::shared_ptr<const CalendarFile> parse(const FileStamp& stamp, std::string* problem) {
    auto cached = files.find(stamp.path);
    if (cached != files.end() && cached->second.stamp == stamp) return cached->second.parsed;
    // The old version is at hand while the new one is read, which takes
    // over what it can of it (see readCalendarText), and goes afterwards
    // (unless a calendar still in use holds it).
    std::shared_ptr<const CalendarFile> previous;
    if (cached != files.end()) {
        previous = std::move(cached->second.parsed);
        files.erase(cached);
    }
    const std::unique_ptr<CalendarFileSource> source = CalendarFileSource::open(stamp.path, problem);
    if (!source) return nullptr;
    std::ostringstream warnings;
    auto parsed = readCalendar(*source, stamp.path, warnings, previous.get(), problem);
    previous.reset();
    if (!parsed) return nullptr;
    ++parses;
    if (!warnings.str().empty()) std::cerr << warnings.str() << std::flush;
    // Known by what was read: if the file changed between the listing and
    // the open, the next listing differs and the file is read again.
    files[stamp.path] = CachedFile{source->stamp(), parsed};
    return parsed;
}

} // namespace

LoadResult loadCalendar(const std::string& path) {
    FileListing listing = listCalendarFiles(path);
    if (listing.error != LoadError::None) return failure(listing.error, listing.message);

    std::lock_guard lock(cacheMutex);
    auto cached = sources.find(path);
    if (cached == sources.end() || cached->second.notices != listing.notices) {
        for (const std::string& notice : listing.notices)
            std::cerr << notice << "\n";
        std::cerr << std::flush;
    }
    if (cached != sources.end() && cached->second.stamps == listing.files) {
        cached->second.notices = std::move(listing.notices);
        return {cached->second.calendar, LoadError::None, {}};
    }
    // The calendar replaced is at hand until the new one has taken over its
    // index (see Calendar).
    std::shared_ptr<Calendar> previous;
    if (cached != sources.end()) {
        previous = std::move(cached->second.calendar);
        sources.erase(cached);
    }
    std::vector<std::shared_ptr<const CalendarFile>> parsed;
    for (const FileStamp& stamp : listing.files) {
        std::string problem;
        auto file = parse(stamp, &problem);
        if (file) {
            parsed.push_back(std::move(file));
        } else if (listing.folder) {
            // One file of a folder that cannot be read costs that file only.
            std::cerr << problem << "\n" << std::flush;
        } else {
            return failure(LoadError::Unreadable, problem);
        }
    }
    // A calendar no query holds any more gives what it has up.
    auto calendar = previous.use_count() == 1
                        ? std::make_shared<Calendar>(std::move(parsed), Calendar::Spent{previous.get()})
                        : std::make_shared<Calendar>(std::move(parsed), previous.get());
    previous.reset();
    sources[path] = CachedSource{std::move(listing.files), std::move(listing.notices), calendar};
    return {calendar, LoadError::None, {}};
}

uint64_t parseCount() {
    std::lock_guard lock(cacheMutex);
    return parses;
}

} // namespace pim
