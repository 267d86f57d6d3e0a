/*
 * Turns a path into a shared calendar and remembers results at two levels: parsed files under
 * their own path, and assembled calendars under the path asked for. loadCalendar stamps the files
 * first and returns the stored calendar when the list of stamps is unchanged. Otherwise it
 * assembles a new one, and parse hands back the files whose stamps still match. The maps and the
 * parse count are shared by all callers and guarded by cacheMutex.
 */
#include "store/calendar_cache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace pim {

namespace {

struct Stamp {
    std::string path;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds

    // The path takes part too, so a folder in which a file was added, removed or renamed no longer
    // matches its stored stamps.
    bool operator==(const Stamp&) const = default;
};

struct CachedFile {
    Stamp stamp;
    std::shared_ptr<const CalendarFile> parsed;
};

struct CachedSource {
    std::vector<Stamp> stamps;
    std::shared_ptr<const Calendar> calendar;
};

// Held by loadCalendar while it reads and parses, so parse can use the maps without locking, and
// two callers who meet the same change do not both parse it.
std::mutex cacheMutex;
std::map<std::string, CachedFile> files;
std::map<std::string, CachedSource> sources;
uint64_t parses = 0;

bool stampOf(const std::string& path, Stamp* stamp) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    stamp->path = path;
    stamp->size = info.st_size;
    // 2 s and 5 ns become 2'000'000'005.
    stamp->modified = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

bool isCalendarFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".ics";
}

LoadResult failure(LoadError error, std::string message) { return {nullptr, error, std::move(message)}; }

// The files the source names, or why they cannot be read.
LoadResult listFiles(const std::string& path, std::vector<Stamp>* stamps) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return failure(LoadError::NotFound, path + ": no such file");
    std::vector<std::string> names;
    if (std::filesystem::is_directory(status)) {
        std::filesystem::directory_iterator entries(path, error);
        if (error) return failure(LoadError::Unreadable, path + ": " + error.message());
        for (const auto& entry : entries)
            if (isCalendarFile(entry.path()) && entry.is_regular_file(error))
                names.push_back(entry.path().string());
        // Directory order is unspecified; unsorted, an unchanged folder could list its stamps in
        // another order and miss the cache.
        std::sort(names.begin(), names.end());
    } else {
        names.push_back(path);
    }
    // Stamps are taken before any content is read. A file that changes in between is stored under
    // its old stamp, so the next load finds a mismatch and reads it again.
    for (const std::string& name : names) {
        Stamp stamp;
        if (!stampOf(name, &stamp)) return failure(LoadError::Unreadable, name + ": cannot be read");
        stamps->push_back(stamp);
    }
    return {};
}

bool readWhole(const std::string& path, std::string* text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart and has
    // to be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// Needs cacheMutex held. When reading fails no entry is left for the path, so the next load tries
// again.
std::shared_ptr<const CalendarFile> parse(const Stamp& stamp, std::string* problem) {
    auto cached = files.find(stamp.path);
    if (cached != files.end() && cached->second.stamp == stamp) return cached->second.parsed;
    // The old version goes before the new one is read (unless a calendar
    // still in use holds it), so that the two are not held at once.
    if (cached != files.end()) files.erase(cached);
    std::string text;
    if (!readWhole(stamp.path, &text)) {
        *problem = stamp.path + ": cannot be read";
        return nullptr;
    }
    ++parses;
    std::ostringstream warnings;
    auto parsed = readCalendarText(std::move(text), stamp.path, warnings);
    if (!warnings.str().empty()) std::cerr << warnings.str() << std::flush;
    files[stamp.path] = CachedFile{stamp, parsed};
    return parsed;
}

} // namespace

LoadResult loadCalendar(const std::string& path) {
    std::vector<Stamp> stamps;
    LoadResult listed = listFiles(path, &stamps);
    if (listed.error != LoadError::None) return listed;

    std::lock_guard lock(cacheMutex);
    auto cached = sources.find(path);
    if (cached != sources.end() && cached->second.stamps == stamps)
        return {cached->second.calendar, LoadError::None, {}};
    // The stored calendar shares ownership of its parsed files, so it has to go before parse can
    // release their old contents. If a file then fails, the path has no entry and the next load
    // starts afresh.
    if (cached != sources.end()) sources.erase(cached);
    std::vector<std::shared_ptr<const CalendarFile>> parsed;
    for (const Stamp& stamp : stamps) {
        std::string problem;
        auto file = parse(stamp, &problem);
        if (!file) return failure(LoadError::Unreadable, problem);
        parsed.push_back(std::move(file));
    }
    auto calendar = std::make_shared<const Calendar>(std::move(parsed));
    sources[path] = CachedSource{stamps, calendar};
    return {calendar, LoadError::None, {}};
}

uint64_t parseCount() {
    std::lock_guard lock(cacheMutex);
    return parses;
}

} // namespace pim
