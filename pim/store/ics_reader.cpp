#include "store/ics_reader.h"

#include <cctype>
#include <iostream>
#include <map>
#include <string_view>

#include "store/calendar_text.h"
#include "store/civil_time.h"
#include "store/component_scan.h"
#include "store/content_lines.h"
#include "store/event_facts.h"
#include "store/fast_path.h"
#include "store/file_warnings.h"
#include "store/vtimezone_zone.h"
#include "wce/diagnostics.h"

namespace pim {

namespace {

// Longer names are no zone's; they are neither looked up nor quoted whole.
constexpr size_t kLongestZoneName = 256;

// Depth first without recursion: components can nest as deep as the
// splitter lets them.
std::string firstError(icalcomponent* root) {
    std::vector<icalcomponent*> pending{root};
    while (!pending.empty()) {
        icalcomponent* component = pending.back();
        pending.pop_back();
        if (icalproperty* property = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY))
            return icalproperty_get_xlicerror(property);
        std::vector<icalcomponent*> inner;
        for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            inner.push_back(child);
        pending.insert(pending.end(), inner.rbegin(), inner.rend());
    }
    return {};
}

std::string quotedZone(const std::string& name) {
    if (name.size() <= kLongestZoneName) return "\"" + name + "\"";
    return "\"" + name.substr(0, 40) + "...\" (" + std::to_string(name.size()) + " characters)";
}

// The zone of the system's database a TZID names, if any.
ZonePtr databaseZone(const std::string& tzid) {
    if (tzid.size() > kLongestZoneName) return nullptr;
    ZonePtr zone = systemZone(tzid);
    // Some producers prefix the database name with a path of their own,
    // as in "/freeassociation.sourceforge.net/Tzfile/Europe/Ljubljana".
    for (size_t slash = tzid.find('/'); !zone && slash != std::string::npos;
         slash = tzid.find('/', slash + 1))
        zone = systemZone(tzid.substr(slash + 1));
    return zone;
}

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
        std::string word(row);
        for (char& c : word)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (word != "BEGIN:STANDARD" && word != "BEGIN:DAYLIGHT") continue;
        if (seen++ == part) return {line, word.substr(6)};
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
        ZonePtr zone = zoneFromVtimezone(component, name, databaseZone(name), &refused);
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

    // Empty text when the event was read, else what is wrong with it.
    std::string readEvent(std::string_view text, Event& event) {
        icalcomponent* component = parseComponentText(text);
        if (!component || icalcomponent_isa(component) != ICAL_VEVENT_COMPONENT) {
            if (component) icalcomponent_free(component);
            return "not a VEVENT libical can read";
        }
        std::string problem = firstError(component);
        if (problem.empty()) problem = read(component, event);
        icalcomponent_free(component);
        return problem;
    }

    const Zone* zoneNamed(const std::string& tzid) {
        auto found = zones.find(tzid);
        if (found != zones.end()) return found->second;
        ZonePtr zone = databaseZone(tzid);
        if (zone) file.zones_.push_back(zone);
        zones[tzid] = zone.get();
        return zone.get();
    }

    // Empty text on success, else what is wrong.
    std::string timePoint(icalproperty* property, icaltimetype time, TimePoint* point) {
        if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return "a time libical cannot read";
        if (time.is_date) {
            point->anchor = Anchor::Date;
            point->wall = wallSeconds(time.year, time.month, time.day, 0, 0, 0);
            return {};
        }
        point->wall = wallSeconds(time.year, time.month, time.day, time.hour, time.minute, time.second);
        if (icaltime_is_utc(time)) {
            point->anchor = Anchor::Utc;
            return {};
        }
        icalparameter* tzid =
            property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
        const char* name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
        if (!name || !*name) {
            point->anchor = Anchor::Floating;
            return {};
        }
        const Zone* zone = zoneNamed(name);
        if (!zone) return "unknown time zone " + quotedZone(name);
        point->anchor = Anchor::Zoned;
        point->zone = zone;
        return {};
    }

    std::string read(icalcomponent* component, Event& event) {
        icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
        if (!start) return "no DTSTART";
        if (auto problem = timePoint(start, icalproperty_get_dtstart(start), &event.start); !problem.empty())
            return "DTSTART: " + problem;

        if (icalproperty* end = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
            if (auto problem = timePoint(end, icalproperty_get_dtend(end), &event.end); !problem.empty())
                return "DTEND: " + problem;
            event.hasEnd = true;
        } else if (icalproperty* duration =
                       icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
            icaldurationtype value = icalproperty_get_duration(duration);
            const int64_t sign = value.is_neg ? -1 : 1;
            event.duration.nominalDays = sign * (int64_t(value.weeks) * 7 + value.days);
            event.duration.exactSeconds =
                sign * (int64_t(value.hours) * 3600 + value.minutes * 60 + value.seconds);
            event.hasDuration = true;
        }

        if (const char* summary = icalcomponent_get_summary(component)) event.subject = wce::widen(summary);
        if (const char* uid = icalcomponent_get_uid(component)) event.uid = uid;

        if (icalproperty* rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(rrule);
            if (rule.freq == ICAL_NO_RECURRENCE) return "RRULE without a frequency";
            if (!icaltime_is_null_time(rule.until)) {
                if (auto problem = timePoint(nullptr, rule.until, &event.until); !problem.empty())
                    return "UNTIL: " + problem;
                event.hasUntil = true;
                // The store applies UNTIL itself, on the instants.
                rule.until = icaltime_null_time();
            }
            event.rule = std::make_unique<icalrecurrencetype>(rule);
        }
        for (icalproperty* rdate = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
            icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            ExtraDate extra;
            std::string problem;
            if (!icaltime_is_null_time(value.time)) {
                problem = timePoint(rdate, value.time, &extra.start);
            } else {
                problem = timePoint(rdate, value.period.start, &extra.start);
                if (problem.empty() && !icaltime_is_null_time(value.period.end)) {
                    problem = timePoint(rdate, value.period.end, &extra.end);
                    extra.hasEnd = true;
                } else if (problem.empty()) {
                    // A period given by its length ends that exact time later.
                    extra.end = extra.start;
                    extra.end.wall += icaldurationtype_as_int(value.period.duration);
                    extra.hasEnd = true;
                }
            }
            if (!problem.empty()) return "RDATE: " + problem;
            event.rdates.push_back(extra);
        }
        for (icalproperty* exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
            TimePoint point;
            if (auto problem = timePoint(exdate, icalproperty_get_exdate(exdate), &point); !problem.empty())
                return "EXDATE: " + problem;
            event.exdates.push_back(point);
        }
        if (icalproperty* id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
            if (auto problem = timePoint(id, icalproperty_get_recurrenceid(id), &event.recurrenceId);
                !problem.empty())
                return "RECURRENCE-ID: " + problem;
            event.isOverride = true;
        }
        return {};
    }
};

const Event* CalendarFile::event(size_t index) const {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[index];
    if (entry.event || !entry.deferred) return entry.event;
    Event parsed;
    const std::string problem =
        reader_->readEvent(std::string_view(text_).substr(entry.offset, entry.length), parsed);
    entry.deferred = false;
    if (!problem.empty()) {
        FileWarnings late(fileName_, std::cerr);
        late.at(entry.line, "skipping VEVENT: " + problem);
        return nullptr;
    }
    events_.push_back(std::move(parsed));
    entry.event = &events_.back();
    return entry.event;
}

std::shared_ptr<const CalendarFile> readCalendarText(std::string text, const std::string& fileName,
                                                     std::ostream& out) {
    auto file = std::make_shared<CalendarFile>();
    file->fileName_ = fileName;
    file->text_ = calendarText(std::move(text));
    file->reader_ = std::make_shared<CalendarFile::Reader>(*file);
    CalendarFile::Reader& reader = *file->reader_;
    FileWarnings warnings(fileName, out);
    ComponentList components = splitComponents(file->text_, warnings);
    if (!components.calendarSeen) warnings.aboutFile("no VCALENDAR in this file");
    for (const ComponentText& block : components.zones)
        reader.addZone(block, warnings);
    const bool defer = fastPath();
    auto knownZone = [&](const std::string& tzid) { return reader.zoneNamed(tzid) != nullptr; };
    file->entries_.reserve(components.events.size());
    bool anyDeferred = false;
    for (const ComponentText& block : components.events) {
        CalendarFile::Entry entry;
        entry.line = block.line;
        if (defer) {
            const EventFacts facts = eventFacts(block.text, knownZone);
            if (facts.plain) {
                entry.deferred = true;
                entry.writtenStart = facts.writtenStart;
                entry.offset = size_t(block.text.data() - file->text_.data());
                entry.length = block.text.size();
                file->longest_ = std::max(file->longest_, facts.longest);
                file->entries_.push_back(entry);
                anyDeferred = true;
                continue;
            }
        }
        Event event;
        const std::string problem = reader.readEvent(block.text, event);
        if (!problem.empty()) {
            warnings.at(block.line, "skipping VEVENT: " + problem);
            continue;
        }
        file->events_.push_back(std::move(event));
        entry.event = &file->events_.back();
        entry.writtenStart = entry.event->start.wall;
        file->entries_.push_back(entry);
    }
    warnings.finish();
    if (!anyDeferred) {
        file->text_ = std::string();
        file->reader_.reset();
    }
    return file;
}

} // namespace pim
