// Reads one .ics file into events. The text is cut into its components by
// line first, so that a component that cannot be read is skipped with a
// warning naming the file and the line it starts on, and the rest of the
// file still loads; a broken property is left out with a warning naming its
// own line (see event_reader.h).
//
// Zones, overrides and every event a first look cannot vouch for are parsed
// when the file is read. An event the first look vouches for, single or
// recurring (see event_facts.h), is kept as the lines of it the store reads
// and the times its instances can lie between, and parsed only when a query
// first reaches it; it stays parsed.
// The file is read a piece at a time, and its text let go as it is read.
//
// A new version of a file is read with the old one at hand: a component
// whose text is the same as one of the old version's, and which read without
// a warning, takes over what was made of it (its facts and kept lines, or
// its parsed event) instead of being read again, as long as the file's
// zones are the same too.
#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/event.h"

namespace pim {

class ByteSource;
class CalendarFile;

// Reads the file a piece at a time, so that its text is never held whole.
// previous: the version of the same file read before, if any (see above).
// Null, with what went wrong, if the source cannot be read to its end; the
// warnings then stay unsaid.
std::shared_ptr<const CalendarFile> readCalendar(ByteSource& source, const std::string& fileName,
                                                 std::ostream& warnings, const CalendarFile* previous,
                                                 std::string* problem);
// The same, of a file's bytes already in memory.
std::shared_ptr<const CalendarFile> readCalendarText(std::string text, const std::string& fileName,
                                                     std::ostream& warnings,
                                                     const CalendarFile* previous = nullptr);

class CalendarFile {
public:
    struct Entry {
        // Null until a deferred event is parsed; shared with the next
        // version of the file when it takes the component over.
        std::shared_ptr<const Event> event;
        int64_t writtenStart = 0; // DTSTART's wall time as written
        // Its kept lines, deferred events only: where in which block.
        size_t offset = 0;
        uint32_t block = 0;
        uint32_t length = 0;
        // A deferred event's identity (see Identity); its UID is within its
        // kept lines.
        uint32_t uidAt = 0;
        uint32_t uidLength = 0;
        int64_t sequence = 0;
        int64_t stamp = 0;
        int64_t longest = 0; // the facts', deferred events only
        // What the next version of the file matches the component by; set
        // only for one that read without a warning.
        uint64_t textHash = 0;
        size_t textLength = 0;
        int line = 0;
        // The previous version's entry it took over, if any.
        uint32_t previousIndex = kNotCarried;
        // A deferred series' or override's place in recurrences_.
        uint32_t recurrence = 0;
        bool deferred = false;
        bool recurring = false;  // a deferred series
        bool isOverride = false; // a deferred override
    };
    // What a deferred series or override needs known beyond its entry (see
    // EventFacts), kept apart as few events are either.
    struct Recurrence {
        int64_t earliest = 0; // a series'
        int64_t latest = 0;
        TimePoint recurrenceId; // an override's
    };
    static constexpr uint32_t kNotCarried = UINT32_MAX;

    // What tells versions of one component apart (see Event).
    struct Identity {
        std::string_view uid;
        int64_t sequence = 0;
        int64_t stamp = 0;
        // The instance an override replaces; null for any other event.
        const TimePoint* recurrenceId = nullptr;
    };

    // The file's events in the order they are written, but for those that
    // could not be read.
    size_t size() const { return entries_.size(); }
    bool isDeferred(size_t index) const { return entries_[index].deferred; }
    // A series that waits; its instances lie within [earliest, latest] of
    // its own wall clock (see EventFacts).
    bool isDeferredSeries(size_t index) const {
        return entries_[index].deferred && entries_[index].recurring;
    }
    int64_t earliest(size_t index) const { return recurrences_[entries_[index].recurrence].earliest; }
    int64_t latest(size_t index) const { return recurrences_[entries_[index].recurrence].latest; }
    int64_t writtenStart(size_t index) const { return entries_[index].writtenStart; }
    // Parses the event if it has not been parsed yet; null if it cannot be
    // read after all (then with a warning on standard error).
    const Event* event(size_t index) const;
    // The event as read so far: null for one that waits to be parsed, which
    // stays unparsed.
    const Event* parsedEvent(size_t index) const { return isDeferred(index) ? nullptr : event(index); }
    // Known without parsing a deferred event.
    Identity identity(size_t index) const;
    // An upper bound of any occurrence's length of the file's events.
    int64_t longestSeconds() const { return longest_; }

    // The version this one was read after and took components over from;
    // only to be compared with a version still held.
    const CalendarFile* previous() const { return previous_; }
    // The entry of previous() the event at index took over, or kNotCarried.
    uint32_t carriedFrom(size_t index) const { return entries_[index].previousIndex; }
    // Takes previous()'s events that a query has parsed since this version
    // was read, for the components taken over, so that both hand out the
    // same events. previous must be previous().
    void shareParsed(const CalendarFile& previous) const;

    struct Reader;
    struct Loading;

private:
    friend std::shared_ptr<const CalendarFile> readCalendar(ByteSource& source, const std::string& fileName,
                                                            std::ostream& warnings,
                                                            const CalendarFile* previous,
                                                            std::string* problem);

    // A deferred event's UID, within its kept lines.
    std::string_view keptUid(const Entry& entry) const {
        if (!entry.length) return {};
        return std::string_view(*kept_[entry.block]).substr(entry.offset + entry.uidAt, entry.uidLength);
    }

    // The lines the store reads of each deferred event (see eventFacts), in
    // blocks that the versions of the file read after this one share for
    // the components they take over.
    std::vector<std::shared_ptr<const std::string>> kept_;
    std::string fileName_;
    std::vector<ZonePtr> zones_;
    mutable std::vector<Entry> entries_;
    std::vector<Recurrence> recurrences_;
    int64_t longest_ = 0;
    // The VTIMEZONEs' texts, hashed in order; set when they read without a
    // warning.
    std::optional<uint64_t> zonesHash_;
    const CalendarFile* previous_ = nullptr;
    mutable std::mutex mutex_;
    std::shared_ptr<Reader> reader_;
};

} // namespace pim
