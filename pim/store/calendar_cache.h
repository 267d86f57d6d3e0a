// The process-wide cache of parsed calendars. A file is parsed again only
// when its size or modification time has changed; a calendar whose files are
// all unchanged is the same object, with the expansions already made.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "store/calendar.h"

namespace pim {

enum class LoadError { None, NotFound, Unreadable };

struct LoadResult {
    std::shared_ptr<const Calendar> calendar; // null on failure
    LoadError error = LoadError::None;
    std::string message;
};

// path: one .ics file, or a folder whose .ics files are read in name order.
// Warnings about skipped components go to standard error, once per parse.
LoadResult loadCalendar(const std::string& path);

// How many files have been parsed since the process started.
uint64_t parseCount();

} // namespace pim
