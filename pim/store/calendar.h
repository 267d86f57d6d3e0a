// A calendar assembled from the events of one or more files: single
// appointments, recurring series with what their instances exclude, and the
// views of it in each device zone it has been asked about.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "store/ics_reader.h"
#include "store/occurrence.h"
#include "store/occurrence_list.h"

namespace pim {

class ZoneView;

struct Single {
    const Event* event;
    // The series an override belongs to: it lends its subject and length
    // when the override gives none.
    const Event* master = nullptr;
    uint32_t order;
};

struct Series {
    const Event* event;
    uint32_t order;
    // Instances left out, as keys of the series' own frame (see seriesKey).
    std::vector<int64_t> excludedKeys;
    // EXDATEs given as dates exclude every instance on that day.
    std::vector<int64_t> excludedDays;
    // Overrides of an instance and every later one (RANGE=THISANDFUTURE), by
    // the key of that instance: each later instance is moved by the shift
    // (in the series' frame) and takes the override's length and subject,
    // from the latest one before it. Overrides of single instances still
    // replace their own.
    struct Range {
        int64_t key;
        int64_t frame; // the instance's wall time in the series' frame
        int64_t shift;
        const Event* event;
    };
    std::vector<Range> ranges;
    // The range override an instance with this key takes, or null.
    const Range* rangeOf(int64_t key) const;
};

// A single appointment or an override by the start its file gives it, which
// is within a day and a half of its start in any zone; the event itself may
// not have been parsed yet.
struct SingleEntry {
    int64_t writtenStart;
    uint32_t order;
    uint32_t file;
    uint32_t index; // in its file
    const Event* master;
    // An override's series that had not been read when the calendar was
    // made: its place among them (see Calendar::masterOf).
    uint32_t waitingMaster = kNoWaitingMaster;
    static constexpr uint32_t kNoWaitingMaster = UINT32_MAX;
};

// A series its file had not read when the calendar was made (see
// CalendarFile::isDeferredSeries), and the overrides of its instances.
struct WaitingSeries {
    uint32_t order;
    uint32_t file;
    uint32_t index;
    int64_t earliest;
    int64_t latest;
    std::vector<std::pair<uint32_t, uint32_t>> overrides; // file, index
    bool read = false;
    const Event* event = nullptr; // once read, if it could be
};

class Calendar {
public:
    // previous: the calendar these files replace, whose tables and index
    // the new one takes over where their events are the same (see
    // takeOver).
    explicit Calendar(std::vector<std::shared_ptr<const CalendarFile>> files,
                      const Calendar* previous = nullptr);
    // The calendar replaced, when nothing else holds it and it goes once
    // the new one is made: what the new one takes over of it is moved
    // rather than copied.
    struct Spent {
        Calendar* calendar;
    };
    Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, Spent previous);
    ~Calendar();
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    // Every single appointment, then the overrides; parses whatever waits
    // for a query.
    const std::vector<Single>& singles() const;
    // Every series read so far, after reading those still waiting whose
    // instances can lie in [from, to) of their own wall clocks.
    const std::vector<Series>& series(int64_t from, int64_t to) const;
    // By writtenStart.
    const std::vector<SingleEntry>& singleEntries() const { return entries_; }
    // Null if the event cannot be read after all.
    const Event* eventOf(const SingleEntry& entry) const { return files_[entry.file]->event(entry.index); }
    // The series an override belongs to, read if it was waiting; null for
    // other events.
    const Event* masterOf(const SingleEntry& entry) const;
    // An upper bound of any occurrence's length in seconds.
    int64_t longestSeconds() const { return longest_; }

    // All occurrences whose start lies in [from, to), device wall times, by
    // start. With expand false a series is one item, its first instance.
    // Each device zone keeps an index of the occurrences of the ranges asked
    // so far, so an unchanged calendar asked again expands and parses
    // nothing.
    std::vector<Occurrence> query(const ZonePtr& device, int64_t from, int64_t to, bool expand) const;
    // The same, expanded, unless the range holds more than most occurrences;
    // then nothing, and nothing of it is kept in the index.
    std::optional<std::vector<Occurrence>> queryAtMost(const ZonePtr& device, int64_t from, int64_t to,
                                                       size_t most) const;
    // The same, sharing the index's list rather than copying it.
    std::optional<OccurrenceList> listAtMost(const ZonePtr& device, int64_t from, int64_t to,
                                             size_t most) const;
    // The same, expanded, worked out afresh and not kept in the index.
    std::vector<Occurrence> queryUnkept(const ZonePtr& device, int64_t from, int64_t to) const;

private:
    Calendar(std::vector<std::shared_ptr<const CalendarFile>> files, const Calendar* previous,
             Calendar* spent);
    ZoneView& view(const ZonePtr& device) const;
    // When each file is previous's or was read after it: previous's tables
    // and index, less what they hold of every UID whose components changed,
    // which is made again (what a UID's versions and overrides give depends
    // on all of them and nothing else). False, having done nothing, when
    // the files are not previous's.
    // spent: previous, when its tables may be moved from (see Spent).
    bool takeOver(const Calendar& previous, Calendar* spent);

    // Reads the waiting series and lists it with what its overrides leave
    // out of it.
    void readSeries(WaitingSeries& waiting) const;

    std::vector<std::shared_ptr<const CalendarFile>> files_;
    std::vector<SingleEntry> entries_;
    mutable std::vector<Series> series_;
    mutable std::vector<WaitingSeries> waiting_;
    // By order (from 1), the hash of each event's UID (see takeOver).
    std::vector<uint64_t> uidHashes_;
    int64_t longest_ = 86400;
    // The part of it that comes from the events read with their file.
    int64_t eventsLongest_ = 0;
    mutable std::mutex viewMutex_;
    mutable std::map<std::string, std::unique_ptr<ZoneView>> views_;
    mutable std::vector<Single> singles_;
    mutable bool singlesListed_ = false;
};

// What identifies an instance of the series: its UTC instant for anchored
// series, its wall time otherwise.
int64_t seriesKey(const Event& series, int64_t frameWall);
// A time of the file in the series' own frame (the wall clock of DTSTART).
int64_t frameWall(const Event& series, const TimePoint& point);
// An instance of the event starting at frameWall, in the device zone.
// extra carries the end of an RDATE period; master fills in a missing length.
Occurrence occurrenceOf(const Event& event, int64_t frameWall, const Zone& device,
                        const ExtraDate* extra = nullptr, const Event* master = nullptr);
// An instance of the series at frameWall, moved and changed by the range
// override it falls under, if any.
Occurrence instanceOf(const Series& series, int64_t frameWall, const Zone& device, const ExtraDate* extra);

} // namespace pim
