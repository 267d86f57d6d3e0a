// The tables a calendar answers from, made of some of its files' events:
// the series with what their instances exclude, and the single
// appointments and overrides by the start their file gives them. What they
// hold of a UID depends on that UID's components alone (the versions, the
// masters and their overrides are found within a UID), so the tables of a
// calendar whose files changed in a few UIDs are those of the calendar
// before, less those UIDs, plus the tables made of those UIDs' components.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "store/calendar.h"

namespace pim {

// An event of a calendar's files; order counts them from 1 across the
// files, as SingleEntry's does.
struct EventPlace {
    uint32_t order;
    uint32_t file;
    uint32_t index; // in its file
};

struct CalendarTables {
    std::vector<Series> series; // those read
    std::vector<WaitingSeries> waiting;
    std::vector<SingleEntry> entries; // see entryBefore
    // An upper bound of any occurrence's length of the events read when
    // their file was (the deferred ones' is the file's, see CalendarFile).
    int64_t longest = 0;
    std::vector<uint64_t> uidHashes; // of each place's UID (see uidHash)
};

// What tells UIDs apart at a glance: equal UIDs hash alike.
inline uint64_t uidHash(std::string_view uid) { return std::hash<std::string_view>()(uid); }

// places: by order, holding every component of each UID it holds one of.
CalendarTables assembleTables(const std::vector<std::shared_ptr<const CalendarFile>>& files,
                              const std::vector<EventPlace>& places);

// Every event of the files, by order.
std::vector<EventPlace> everyEvent(const std::vector<std::shared_ptr<const CalendarFile>>& files);

// By writtenStart, then order.
inline bool entryBefore(const SingleEntry& a, const SingleEntry& b) {
    return a.writtenStart != b.writtenStart ? a.writtenStart < b.writtenStart : a.order < b.order;
}

// The series of the event, with the instances its EXDATEs leave out (see
// sortExclusions).
Series seriesOf(const Event& event, uint32_t order);
// The instance an override replaces is the series' no longer; one of
// every later instance (given as its event) moves them too.
void exclude(Series& series, const TimePoint& recurrenceId, const Event* override);
// What the series leaves out, put in the order Series keeps it in.
void sortExclusions(Series& series);
// Reads the waiting series and adds it to series with what its overrides
// leave out of it, unless it cannot be read after all.
void readWaitingSeries(const std::vector<std::shared_ptr<const CalendarFile>>& files, WaitingSeries& waiting,
                       std::vector<Series>& series);

// An upper bound of the length of any occurrence of the event.
int64_t lengthOf(const Event& event);

} // namespace pim
