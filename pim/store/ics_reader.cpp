#include "store/ics_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iostream>
#include <map>
#include <string_view>

#include "store/civil_time.h"
#include "store/component_scan.h"
#include "store/content_lines.h"
#include "store/event_facts.h"
#include "store/event_reader.h"
#include "store/fast_path.h"
#include "store/file_warnings.h"
#include "store/property_line.h"
#include "store/vtimezone_zone.h"
#include "wce/diagnostics.h"

namespace pim {

namespace {

// The line of the STANDARD or DAYLIGHT part at place part of a VTIMEZONE's
// text, and its kind; the component's own line if it cannot be found.
std::pair<int, std::string> partLine(const ComponentText& block, int part) {
    int line = block.line;
    int seen = 0;
    for (size_t begin = 0; begin < block.text.size(); ++line) {
        size_t end = block.text.find('\n', begin);
        if (end == std::string_view::npos) end = block.text.size();
        std::string_view row = block.text.substr(begin, end - begin);
        begin = end + 1;
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t'))
            row.remove_suffix(1);
        const bool standard = sameName(row, "BEGIN:STANDARD");
        if (!standard && !sameName(row, "BEGIN:DAYLIGHT")) continue;
        if (seen++ == part) return {line, standard ? "STANDARD" : "DAYLIGHT"};
    }
    return {block.line, "observance"};
}

} // namespace

// Reads the components of one file; kept with the file while some of its
// events wait to be parsed, for the zones they name.
struct CalendarFile::Reader {
    // A plain reference, since the file owns its Reader through reader_; a shared pointer back
    // would keep both alive for good.
    CalendarFile& file;
    // A null value records a name that was looked up and not found. The file's own VTIMEZONEs are
    // entered before any event is read, so they win over a system zone of the same name.
    std::map<std::string, const Zone*> zones;

    explicit Reader(CalendarFile& owner) : file(owner) {}

    void addZone(const ComponentText& block, FileWarnings& warnings) {
        icalcomponent* component = parseComponentText(block.text);
        if (!component || icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
            if (component) icalcomponent_free(component);
            warnings.at(block.line, "skipping VTIMEZONE: not a time zone libical can read");
            return;
        }
        icalproperty* tzidProperty = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
        const char* tzid = tzidProperty ? icalproperty_get_tzid(tzidProperty) : nullptr;
        if (!tzid || !*tzid) {
            icalcomponent_free(component);
            warnings.at(block.line, "skipping VTIMEZONE: no TZID");
            return;
        }
        std::string name = tzid;
        int refused = -1;
        ZonePtr zone = zoneFromVtimezone(component, name, tzidZone(name), &refused);
        if (refused >= 0) {
            // Left out, the TZID is read as if the file had no VTIMEZONE
            // for it.
            const auto [line, kind] = partLine(block, refused);
            warnings.at(line, "ignoring VTIMEZONE " + quotedZone(name) + ": its " + kind +
                                  " changes the offset more often than " +
                                  std::to_string(kMostChangesInAYear) + " times a year");
            return;
        }
        if (!zone) {
            warnings.at(block.line, "skipping VTIMEZONE: not a zone libical can use");
            return;
        }
        file.zones_.push_back(zone);
        zones[name] = zone.get();
    }

    // Reads the event; false (with the warning) when the component is no
    // event. The warnings of its broken properties go out only for an event.
    bool readEvent(std::string_view text, int line, Event& event, FileWarnings& warnings) {
        std::vector<LineWarning> dropped;
        const std::string problem = readEventText(
            text, line, [this](const std::string& tzid) { return zoneNamed(tzid); }, event, dropped);
        if (!problem.empty()) {
            warnings.at(line, "skipping VEVENT: " + problem);
            return false;
        }
        for (const LineWarning& warning : dropped)
            warnings.at(warning.line, warning.text);
        return true;
    }

    const Zone* zoneNamed(const std::string& tzid) {
        auto found = zones.find(tzid);
        if (found != zones.end()) return found->second;
        ZonePtr zone = tzidZone(tzid);
        if (zone) file.zones_.push_back(zone);
        zones[tzid] = zone.get();
        return zone.get();
    }
};

CalendarFile::Identity CalendarFile::identity(size_t index) const {
    std::lock_guard lock(mutex_);
    const Entry& entry = entries_[index];
    if (!entry.event)
        return {keptUid(entry), entry.sequence, entry.stamp,
                entry.isOverride ? &recurrences_[entry.recurrence].recurrenceId : nullptr};
    const Event& event = *entry.event;
    return {event.uid, event.sequence, event.stamp, event.isOverride ? &event.recurrenceId : nullptr};
}

const Event* CalendarFile::event(size_t index) const {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[index];
    if (entry.event || !entry.deferred) return entry.event.get();
    Event parsed;
    FileWarnings late(fileName_, std::cerr);
    const bool read = reader_->readEvent(
        std::string_view(*kept_[entry.block]).substr(entry.offset, entry.length), entry.line, parsed, late);
    entry.deferred = false;
    if (!read) return nullptr;
    // Not among the kept lines (see eventFacts).
    parsed.sequence = entry.sequence;
    parsed.stamp = entry.stamp;
    entry.event = std::make_shared<const Event>(std::move(parsed));
    return entry.event.get();
}

void CalendarFile::shareParsed(const CalendarFile& previous) const {
    std::scoped_lock lock(mutex_, previous.mutex_);
    for (Entry& entry : entries_)
        if (entry.previousIndex != kNotCarried && !entry.event)
            entry.event = previous.entries_[entry.previousIndex].event;
}

namespace {

// What components are matched by, in one process: 16 bytes a step, each
// step's two words multiplied out to 128 bits and folded.
uint64_t folded(uint64_t a, uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return uint64_t(product) ^ uint64_t(product >> 64);
}

uint64_t textHash(std::string_view text) {
    const char* at = text.data();
    size_t left = text.size();
    const auto word = [](const char* from, size_t size) {
        uint64_t value = 0;
        std::memcpy(&value, from, size);
        return value;
    };
    uint64_t hash = 0x9e3779b97f4a7c15u ^ left;
    for (; left >= 16; at += 16, left -= 16)
        hash = folded(word(at, 8) ^ 0xa0761d6478bd642fu, word(at + 8, 8) ^ hash);
    const uint64_t first = left ? word(at, std::min<size_t>(left, 8)) : 0;
    const uint64_t second = left > 8 ? word(at + 8, left - 8) : 0;
    return folded(first ^ 0xe7037ed1a0b428dbu ^ hash, second ^ 0x8ebc6af09c88c6e3u ^ text.size());
}

} // namespace

// One reading of a file's events, in zones known before the first of them.
struct CalendarFile::Loading {
    std::shared_ptr<CalendarFile> file = std::make_shared<CalendarFile>();
    CalendarFile::Reader& reader;
    const CalendarFile* previous;
    const bool defer = fastPath();
    uint64_t size;
    FileWarnings zoneWarnings;
    FileWarnings warnings;
    bool eventsBegun = false;
    std::unique_lock<std::mutex> previousLock;
    // The previous version's entries that read without a warning, by the
    // hash of their text: index + 1, 0 for none.
    std::vector<uint32_t> previousEvents;
    // Whether each of its entries is the first of its hash, which the table
    // finds; the next one after the last found is tried first, as a file
    // changes little between two reads.
    std::vector<bool> firstOfHash;
    size_t nextPrevious = 0;
    // This version's own block of kept lines, the last of the file's.
    std::shared_ptr<std::string> kept = std::make_shared<std::string>();

    // size: of the file's bytes.
    Loading(const std::string& fileName, const CalendarFile* previousVersion, uint64_t bytes)
        : reader(*(file->reader_ = std::make_shared<CalendarFile::Reader>(*file))), previous(previousVersion),
          size(bytes), zoneWarnings(fileName), warnings(fileName) {
        file->fileName_ = fileName;
    }

    // Before the first event, with the file's zones (each a copy of its
    // text, and its line).
    void readZones(const std::vector<std::pair<std::string, int>>& zones);
    void addEvent(const ComponentText& block);
    // Once the file has been read.
    void finish();
    // The previous version's entry of the same text, if any.
    const CalendarFile::Entry* previousEntry(uint64_t hash, size_t length);
};

void CalendarFile::Loading::readZones(const std::vector<std::pair<std::string, int>>& zones) {
    eventsBegun = true;
    uint64_t zonesHash = zones.size();
    if (defer)
        for (const auto& [text, line] : zones)
            zonesHash = zonesHash * 1000003 ^ textHash(text);
    // The old version's events were read in these very zones, so what was
    // made of them holds in the new version as well.
    if (defer && previous && previous->zonesHash_ == zonesHash && previous->reader_) {
        previousLock = std::unique_lock(previous->mutex_);
        file->zones_ = previous->zones_;
        reader.zones = previous->reader_->zones;
        file->zonesHash_ = zonesHash;
        file->previous_ = previous;
    } else {
        previous = nullptr;
        for (const auto& [text, line] : zones)
            reader.addZone(ComponentText{text, line}, zoneWarnings);
        if (defer && zoneWarnings.count() == 0) file->zonesHash_ = zonesHash;
    }
    if (previous) {
        // Open addressing: the hashes are spread already. Entries of equal
        // hash lie in the order of the file, so the first is found first.
        previousEvents.assign(std::bit_ceil(2 * previous->entries_.size() + 2), 0);
        firstOfHash.assign(previous->entries_.size(), false);
        const size_t mask = previousEvents.size() - 1;
        for (size_t index = 0; index < previous->entries_.size(); ++index) {
            const CalendarFile::Entry& was = previous->entries_[index];
            if (!was.textLength) continue;
            size_t slot = size_t(was.textHash) & mask;
            bool first = true;
            for (; previousEvents[slot]; slot = (slot + 1) & mask)
                first = first && previous->entries_[previousEvents[slot] - 1].textHash != was.textHash;
            previousEvents[slot] = uint32_t(index + 1);
            firstOfHash[index] = first;
        }
        // The components taken over keep their lines where they are.
        file->kept_ = previous->kept_;
    } else if (defer) {
        // A first read: room for the kept lines at once, as they cannot be
        // more than the text (of UTF-16, half as much again); only the pages
        // written to are taken from the system.
        kept->reserve(size_t(size + size / 2 + 2));
    }
    file->kept_.push_back(kept);
    // The entries likewise, as a file holds fewer events than this.
    file->entries_.reserve(previous ? previous->entries_.size() + 16 : size_t(size / 256));
}

const CalendarFile::Entry* CalendarFile::Loading::previousEntry(uint64_t hash, size_t length) {
    if (previousEvents.empty()) return nullptr;
    const CalendarFile::Entry* found = nullptr;
    if (nextPrevious < firstOfHash.size() && firstOfHash[nextPrevious] &&
        previous->entries_[nextPrevious].textHash == hash) {
        found = &previous->entries_[nextPrevious];
    } else {
        const size_t mask = previousEvents.size() - 1;
        for (size_t slot = size_t(hash) & mask; previousEvents[slot] && !found; slot = (slot + 1) & mask)
            if (previous->entries_[previousEvents[slot] - 1].textHash == hash)
                found = &previous->entries_[previousEvents[slot] - 1];
        if (!found) return nullptr;
    }
    nextPrevious = size_t(found - previous->entries_.data()) + 1;
    return found->textLength == length ? found : nullptr;
}

void CalendarFile::Loading::finish() {
    if (previous) kept->shrink_to_fit();
    // Blocks no entry points into any more go; those that hold little of
    // what is still kept are copied together, so that a file changed many
    // times does not keep every old version's lines.
    std::vector<size_t> live(file->kept_.size());
    for (const CalendarFile::Entry& entry : file->entries_)
        live[entry.block] += entry.length;
    std::vector<uint32_t> moved(live.size());
    std::vector<std::shared_ptr<const std::string>> blocks;
    size_t held = 0, inUse = 0;
    for (size_t block = 0; block < live.size(); ++block) {
        moved[block] = uint32_t(blocks.size());
        if (!live[block]) continue;
        blocks.push_back(std::move(file->kept_[block]));
        held += blocks.back()->size();
        inUse += live[block];
    }
    for (CalendarFile::Entry& entry : file->entries_)
        entry.block = moved[entry.block];
    file->kept_ = std::move(blocks);
    if (held <= 2 * inUse + (size_t(1) << 16)) return;
    auto joined = std::make_shared<std::string>();
    joined->reserve(inUse);
    for (CalendarFile::Entry& entry : file->entries_) {
        if (!entry.length) continue;
        const size_t offset = joined->size();
        joined->append(*file->kept_[entry.block], entry.offset, entry.length);
        entry.block = 0;
        entry.offset = offset;
    }
    file->kept_.assign(1, std::move(joined));
}

void CalendarFile::Loading::addEvent(const ComponentText& block) {
    const ZoneLookup zoneNamed = [&](const std::string& tzid) { return reader.zoneNamed(tzid); };
    CalendarFile::Entry entry;
    entry.line = block.line;
    if (defer) {
        entry.textHash = textHash(block.text);
        entry.textLength = block.text.size();
        if (const CalendarFile::Entry* was = previousEntry(entry.textHash, block.text.size())) {
            if (was->length) {
                // Deferred when it was read: its kept lines stay where they
                // are, parsed or not since; the same event, parsed or not.
                entry = *was;
                entry.line = block.line;
                entry.deferred = true;
                if (was->recurring || was->isOverride) {
                    entry.recurrence = uint32_t(file->recurrences_.size());
                    file->recurrences_.push_back(previous->recurrences_[was->recurrence]);
                }
                file->longest_ = std::max(file->longest_, was->longest);
            } else {
                entry.writtenStart = was->event->start.wall;
                entry.event = was->event;
            }
            entry.previousIndex = uint32_t(was - previous->entries_.data());
            file->entries_.push_back(entry);
            return;
        }
        // The facts' UID points into the kept lines, which must not move
        // while they are added: they are no longer than the text.
        const size_t keptAt = kept->size();
        if (kept->capacity() < keptAt + block.text.size() + 1)
            kept->reserve(std::max(2 * kept->capacity(), keptAt + block.text.size() + 1));
        const EventFacts facts =
            block.text.size() < UINT32_MAX ? eventFacts(block.text, zoneNamed, kept.get()) : EventFacts();
        if (facts.deferrable) {
            entry.deferred = true;
            entry.writtenStart = facts.writtenStart;
            entry.offset = keptAt;
            entry.block = uint32_t(file->kept_.size() - 1);
            entry.length = uint32_t(kept->size() - keptAt);
            entry.uidAt = facts.uid.empty() ? 0 : uint32_t(facts.uid.data() - (kept->data() + keptAt));
            entry.uidLength = uint32_t(facts.uid.size());
            entry.sequence = facts.sequence;
            entry.stamp = facts.stamp;
            entry.longest = facts.longest;
            entry.recurring = facts.recurring;
            entry.isOverride = facts.isOverride;
            if (facts.recurring || facts.isOverride) {
                entry.recurrence = uint32_t(file->recurrences_.size());
                file->recurrences_.push_back({facts.earliest, facts.latest, facts.recurrenceId});
            }
            file->longest_ = std::max(file->longest_, facts.longest);
            file->entries_.push_back(entry);
            return;
        }
    }
    Event event;
    const size_t before = warnings.count();
    if (!reader.readEvent(block.text, block.line, event, warnings)) return;
    if (warnings.count() != before) entry.textLength = 0;
    entry.writtenStart = event.start.wall;
    entry.event = std::make_shared<const Event>(std::move(event));
    file->entries_.push_back(entry);
}

std::shared_ptr<const CalendarFile> readCalendar(ByteSource& source, const std::string& fileName,
                                                 std::ostream& out, const CalendarFile* previous,
                                                 std::string* problem) {
    // Zones are read before the first event, which may need them. One that
    // comes after an event is read with the others, and the events are read
    // again from the start of the file.
    std::vector<std::pair<std::string, int>> zones;
    auto loading = std::make_unique<CalendarFile::Loading>(fileName, previous, source.size());
    bool zoneAfterEvents = false;
    FileWarnings cutting(fileName);
    ComponentScanner scanner(cutting, [&](bool zone, const ComponentText& block) {
        if (zone) {
            zones.emplace_back(block.text, block.line);
            zoneAfterEvents = zoneAfterEvents || loading->eventsBegun;
        } else if (!zoneAfterEvents) {
            if (!loading->eventsBegun) loading->readZones(zones);
            loading->addEvent(block);
        }
    });
    *problem = scanner.scan(source);
    if (problem->empty() && zoneAfterEvents) {
        loading = std::make_unique<CalendarFile::Loading>(fileName, previous, source.size());
        loading->readZones(zones);
        FileWarnings again(fileName);
        *problem = ComponentScanner(again, [&](bool zone, const ComponentText& block) {
                       if (!zone) loading->addEvent(block);
                   }).scan(source);
    }
    if (!problem->empty()) return nullptr;
    if (!loading->eventsBegun) loading->readZones(zones);
    FileWarnings warnings(fileName, out);
    warnings.add(cutting);
    if (!scanner.calendarSeen()) warnings.aboutFile("no VCALENDAR in this file");
    warnings.add(loading->zoneWarnings);
    warnings.add(loading->warnings);
    warnings.finish();
    loading->finish();
    std::shared_ptr<CalendarFile> file = std::move(loading->file);
    // The reader stays for the events that wait and for the zones the next
    // version of the file takes over.
    if (!loading->defer) file->reader_.reset();
    return file;
}

std::shared_ptr<const CalendarFile> readCalendarText(std::string text, const std::string& fileName,
                                                     std::ostream& out, const CalendarFile* previous) {
    TextSource source(text);
    std::string problem;
    return readCalendar(source, fileName, out, previous, &problem);
}

} // namespace pim
