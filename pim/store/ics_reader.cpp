#include "store/ics_reader.h"

#include <iostream>
#include <map>
#include <string_view>
#include <unordered_map>

#include "store/calendar_text.h"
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
    CalendarFile& file;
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
    if (!entry.event) return {entry.uid, entry.sequence, entry.stamp};
    return {entry.event->uid, entry.event->sequence, entry.event->stamp};
}

const Event* CalendarFile::event(size_t index) const {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[index];
    if (entry.event || !entry.deferred) return entry.event.get();
    Event parsed;
    FileWarnings late(fileName_, std::cerr);
    const bool read = reader_->readEvent(std::string_view(kept_).substr(entry.offset, entry.length),
                                         entry.line, parsed, late);
    entry.deferred = false;
    if (!read) return nullptr;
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

uint64_t textHash(std::string_view text) { return std::hash<std::string_view>()(text); }

} // namespace

std::shared_ptr<const CalendarFile> readCalendarText(std::string text, const std::string& fileName,
                                                     std::ostream& out, const CalendarFile* previous) {
    auto file = std::make_shared<CalendarFile>();
    file->fileName_ = fileName;
    file->text_ = calendarText(std::move(text));
    file->reader_ = std::make_shared<CalendarFile::Reader>(*file);
    CalendarFile::Reader& reader = *file->reader_;
    FileWarnings warnings(fileName, out);
    ComponentList components = splitComponents(file->text_, warnings);
    if (!components.calendarSeen) warnings.aboutFile("no VCALENDAR in this file");
    const bool defer = fastPath();
    uint64_t zonesHash = components.zones.size();
    if (defer)
        for (const ComponentText& block : components.zones)
            zonesHash = zonesHash * 1000003 ^ textHash(block.text);
    // The old version's events were read in these very zones, so what was
    // made of them holds in the new version as well.
    std::unique_lock<std::mutex> previousLock;
    if (defer && previous && previous->zonesHash_ == zonesHash && previous->reader_) {
        previousLock = std::unique_lock(previous->mutex_);
        file->zones_ = previous->zones_;
        reader.zones = previous->reader_->zones;
        file->zonesHash_ = zonesHash;
        file->previous_ = previous;
    } else {
        previous = nullptr;
        const size_t before = warnings.count();
        for (const ComponentText& block : components.zones)
            reader.addZone(block, warnings);
        if (defer && warnings.count() == before) file->zonesHash_ = zonesHash;
    }
    std::unordered_map<uint64_t, size_t> previousEvents;
    if (previous) {
        previousEvents.reserve(previous->entries_.size());
        for (size_t index = 0; index < previous->entries_.size(); ++index)
            if (previous->entries_[index].textLength)
                previousEvents.emplace(previous->entries_[index].textHash, index);
    }
    const ZoneLookup zoneNamed = [&](const std::string& tzid) { return reader.zoneNamed(tzid); };
    file->entries_.reserve(components.events.size());
    // Room for the kept lines once, as they cannot be more than the text, so
    // that the entries' UIDs stay where they point; only the pages written
    // to are taken from the system.
    if (defer) file->kept_.reserve(file->text_.size());
    for (const ComponentText& block : components.events) {
        CalendarFile::Entry entry;
        entry.line = block.line;
        if (defer) {
            entry.textHash = textHash(block.text);
            entry.textLength = block.text.size();
            auto found = previousEvents.find(entry.textHash);
            if (found != previousEvents.end() &&
                previous->entries_[found->second].textLength == block.text.size()) {
                const CalendarFile::Entry& was = previous->entries_[found->second];
                if (was.length) {
                    // Deferred when it was read: its kept lines again, parsed
                    // or not since.
                    const size_t keptAt = file->kept_.size();
                    file->kept_.append(previous->kept_, was.offset, was.length);
                    entry.deferred = true;
                    entry.writtenStart = was.writtenStart;
                    entry.offset = keptAt;
                    entry.length = was.length;
                    if (!was.uid.empty())
                        entry.uid = std::string_view(file->kept_)
                                        .substr(keptAt + size_t(was.uid.data() -
                                                                (previous->kept_.data() + was.offset)),
                                                was.uid.size());
                    entry.sequence = was.sequence;
                    entry.stamp = was.stamp;
                    entry.longest = was.longest;
                    entry.recurring = was.recurring;
                    entry.earliest = was.earliest;
                    entry.latest = was.latest;
                    file->longest_ = std::max(file->longest_, was.longest);
                } else {
                    entry.writtenStart = was.event->start.wall;
                }
                // The same event, parsed or not.
                entry.event = was.event;
                entry.previousIndex = uint32_t(found->second);
                file->entries_.push_back(entry);
                continue;
            }
            const size_t keptAt = file->kept_.size();
            const EventFacts facts = eventFacts(block.text, zoneNamed, &file->kept_);
            if (facts.deferrable) {
                entry.deferred = true;
                entry.writtenStart = facts.writtenStart;
                entry.offset = keptAt;
                entry.length = file->kept_.size() - keptAt;
                entry.uid = facts.uid;
                entry.sequence = facts.sequence;
                entry.stamp = facts.stamp;
                entry.longest = facts.longest;
                entry.recurring = facts.recurring;
                entry.earliest = facts.earliest;
                entry.latest = facts.latest;
                file->longest_ = std::max(file->longest_, facts.longest);
                file->entries_.push_back(entry);
                continue;
            }
        }
        Event event;
        const size_t before = warnings.count();
        if (!reader.readEvent(block.text, block.line, event, warnings)) continue;
        if (warnings.count() != before) entry.textLength = 0;
        entry.writtenStart = event.start.wall;
        entry.event = std::make_shared<const Event>(std::move(event));
        file->entries_.push_back(entry);
    }
    warnings.finish();
    // What the deferred events need of the text is in kept_. (Assigning an
    // empty string would keep the text's buffer.)
    std::string().swap(file->text_);
    // The reader stays for the events that wait and for the zones the next
    // version of the file takes over.
    if (!defer) file->reader_.reset();
    return file;
}

} // namespace pim
