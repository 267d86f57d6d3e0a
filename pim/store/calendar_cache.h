// The process-wide cache of parsed calendars. A file is parsed again only
// when its stamp (see calendar_files.h) has changed; a calendar whose files
// are all unchanged is the same object, with the expansions already made.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "store/calendar.h"
#include "store/calendar_files.h"

namespace pim {

struct LoadResult {
    std::shared_ptr<const Calendar> calendar; // null on failure
    LoadError error = LoadError::None;
    std::string message;
};

// path: one .ics file, or a folder whose .ics files, its subfolders' too,
// are read in path order. Warnings about skipped components go to standard
// error, once per parse; so does what a folder holds besides calendars, once
// each time what it holds changes.
LoadResult loadCalendar(const std::string& path);

// How many files have been parsed since the process started.
uint64_t parseCount();

} // namespace pim
