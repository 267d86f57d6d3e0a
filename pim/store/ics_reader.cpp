#include "store/ics_reader.h"

#include <map>
#include <string_view>

#include "store/civil_time.h"
#include "store/vtimezone_zone.h"
#include "wce/diagnostics.h"

namespace pim {

namespace {

struct Block {
    std::string_view text;
    int line = 0;
};

struct Blocks {
    std::vector<Block> events;
    std::vector<Block> zones;
};

bool sameWord(std::string_view line, std::string_view word) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() != word.size()) return false;
    for (size_t i = 0; i < line.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
    return true;
}

// Folded lines start with a blank, so only unfolded lines can open or close a
// component. Components other than VEVENT and VTIMEZONE are passed over.
Blocks splitComponents(const std::string& text, const std::string& fileName, std::ostream& warnings) {
    Blocks blocks;
    std::vector<Block>* target = nullptr; // where the open component goes
    std::string_view closer;
    Block current;
    int depth = 0;
    size_t openedAt = 0;
    auto unterminated = [&] {
        warnings << fileName << ":" << current.line << ": skipping an unterminated component\n";
        target = nullptr;
    };
    size_t begin = 0;
    int line = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string_view row(text.data() + begin, end - begin);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++line;
        const bool opens = row.size() > 6 && sameWord(row.substr(0, 6), "BEGIN:");
        const bool closes = row.size() > 4 && sameWord(row.substr(0, 4), "END:");
        const bool opensEvent = opens && sameWord(row, "BEGIN:VEVENT");
        const bool opensZone = opens && sameWord(row, "BEGIN:VTIMEZONE");
        if (target) {
            if (opensEvent || opensZone || (closes && sameWord(row, "END:VCALENDAR"))) {
                unterminated();
            } else if (closes && depth == 0 && sameWord(row, closer)) {
                current.text = std::string_view(text.data() + openedAt, end - openedAt);
                target->push_back(current);
                target = nullptr;
            } else if (opens) {
                ++depth;
            } else if (closes && depth > 0) {
                --depth;
            }
        }
        if (!target && (opensEvent || opensZone)) {
            target = opensEvent ? &blocks.events : &blocks.zones;
            closer = opensEvent ? "END:VEVENT" : "END:VTIMEZONE";
            current = Block{{}, line};
            depth = 0;
            openedAt = begin;
        }
        begin = end + 1;
    }
    if (target) unterminated();
    return blocks;
}

std::string firstError(icalcomponent* component) {
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         property; property = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        return icalproperty_get_xlicerror(property);
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        std::string error = firstError(inner);
        if (!error.empty()) return error;
    }
    return {};
}

icalcomponent* parseBlock(const Block& block) {
    std::string text(block.text);
    return icalparser_parse_string(text.c_str());
}

class EventReader {
public:
    EventReader(ParsedFile& file, const std::string& fileName, std::ostream& warnings)
        : file_(file), fileName_(fileName), warnings_(warnings) {}

    void addZone(const Block& block) {
        icalcomponent* component = parseBlock(block);
        if (!component || icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
            if (component) icalcomponent_free(component);
            warn(block, "not a time zone libical can read");
            return;
        }
        icalproperty* tzidProperty = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
        const char* tzid = tzidProperty ? icalproperty_get_tzid(tzidProperty) : nullptr;
        if (!tzid || !*tzid) {
            icalcomponent_free(component);
            warn(block, "VTIMEZONE without TZID");
            return;
        }
        std::string name = tzid;
        ZonePtr zone = zoneFromVtimezone(component, name);
        if (!zone) {
            warn(block, "VTIMEZONE libical cannot use");
            return;
        }
        file_.zones.push_back(zone);
        zones_[name] = zone.get();
    }

    void addEvent(const Block& block) {
        icalcomponent* component = parseBlock(block);
        if (!component || icalcomponent_isa(component) != ICAL_VEVENT_COMPONENT) {
            if (component) icalcomponent_free(component);
            warn(block, "not a VEVENT libical can read");
            return;
        }
        std::string problem = firstError(component);
        Event event;
        if (problem.empty()) problem = read(component, event, block);
        icalcomponent_free(component);
        if (!problem.empty()) {
            warn(block, problem);
            return;
        }
        file_.events.push_back(std::move(event));
    }

private:
    void warn(const Block& block, const std::string& problem) {
        warnings_ << fileName_ << ":" << block.line << ": skipping VEVENT: " << problem << "\n";
    }

    const Zone* zoneNamed(const std::string& tzid) {
        auto found = zones_.find(tzid);
        if (found != zones_.end()) return found->second;
        ZonePtr zone = systemZone(tzid);
        // Some producers prefix the database name with a path of their own,
        // as in "/freeassociation.sourceforge.net/Tzfile/Europe/Ljubljana".
        for (size_t slash = tzid.find('/'); !zone && slash != std::string::npos;
             slash = tzid.find('/', slash + 1))
            zone = systemZone(tzid.substr(slash + 1));
        if (zone) file_.zones.push_back(zone);
        zones_[tzid] = zone.get();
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
        if (!zone) return std::string("unknown time zone \"") + name + "\"";
        point->anchor = Anchor::Zoned;
        point->zone = zone;
        return {};
    }

    std::string read(icalcomponent* component, Event& event, const Block& block) {
        (void)block;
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

    ParsedFile& file_;
    const std::string& fileName_;
    std::ostream& warnings_;
    std::map<std::string, const Zone*> zones_;
};

} // namespace

std::shared_ptr<const ParsedFile> readCalendarText(const std::string& text, const std::string& fileName,
                                                   std::ostream& warnings) {
    auto file = std::make_shared<ParsedFile>();
    Blocks blocks = splitComponents(text, fileName, warnings);
    EventReader reader(*file, fileName, warnings);
    for (const Block& block : blocks.zones)
        reader.addZone(block);
    file->events.reserve(blocks.events.size());
    for (const Block& block : blocks.events)
        reader.addEvent(block);
    return file;
}

} // namespace pim
