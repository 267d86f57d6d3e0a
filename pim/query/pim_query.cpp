// pim-query --calendar PATH --from TIME --to TIME [--tz ZONE]
//
// Prints every occurrence the store yields whose start lies in [from, to),
// one JSON object a line, in the store's order (by start). TIME and the
// printed times are wall times of the zone (default: $TZ, else the system's).
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "wce/diagnostics.h"

namespace {

const char kUsage[] = "usage: pim-query --calendar PATH --from TIME --to TIME [--tz ZONE]\n"
                      "  TIME is local, YYYY-MM-DDTHH:MM:SS or YYYY-MM-DD\n";

// Returns the exit status 2 of a wrong command line, so main can return its result directly; a
// calendar that fails to load exits with 1 instead.
int usageError(const std::string& message) {
    std::cerr << "pim-query: " << message << "\n" << kUsage;
    return 2;
}

// Accepts just the two forms in kUsage. tail catches anything after the seconds:
// 2024-05-01T09:00:00Z fills seven fields and is refused, as is 2024-05-01T09:00 with five.
std::optional<int64_t> parseTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                             &second, &tail);
    // Ten characters are required because sscanf also stops at three fields for 2024-05-01T or
    // 2024-05-01 09:00, which would otherwise pass as dates. A date alone leaves the time at
    // midnight.
    const bool dateOnly = fields == 3 && text.size() == 10;
    if (!dateOnly && fields != 6) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // A day past the end of its month comes back from the round trip as a day of the next one: 31
    // April returns as 1 May, and 1 is not 31.
    if (pim::civilFromDays(pim::daysFromCivil(year, month, day)).day != day) return std::nullopt;
    return pim::wallSeconds(year, month, day, hour, minute, second);
}

std::string isoText(int64_t wall) {
    const pim::CivilTime time = pim::civilFromWall(wall);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(time.year),
                  time.month, time.day, time.hour, time.minute, time.second);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> calendar, from, to, zone;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // A repeated option overwrites the earlier value, and the next argument is taken as the
        // value whatever it looks like: --from --to stores "--to" as the start.
        std::optional<std::string>* target = option == "--calendar" ? &calendar
                                             : option == "--from"   ? &from
                                             : option == "--to"     ? &to
                                             : option == "--tz"     ? &zone
                                                                    : nullptr;
        if (!target) return usageError("unknown option " + option);
        if (i + 1 >= argc) return usageError(option + " needs a value");
        *target = argv[++i];
    }
    if (!calendar) return usageError("--calendar is required");
    if (!from || !to) return usageError("--from and --to are required");
    auto fromWall = parseTime(*from);
    if (!fromWall) return usageError("--from: not a time: " + *from);
    auto toWall = parseTime(*to);
    if (!toWall) return usageError("--to: not a time: " + *to);
    pim::ZonePtr device;
    if (zone) {
        device = pim::systemZone(*zone);
        if (!device) return usageError("--tz: unknown time zone " + *zone);
    } else {
        device = pim::deviceZone("");
    }

    pim::LoadResult loaded = pim::loadCalendar(*calendar);
    if (!loaded.calendar) {
        std::cerr << "pim-query: " << loaded.message << "\n";
        return 1;
    }
    // True asks for recurring appointments to be expanded. Each subject points at text the
    // calendar owns, so loaded has to outlive the loop.
    for (const pim::Occurrence& occurrence : loaded.calendar->query(device, *fromWall, *toWall, true)) {
        // ordered_json keeps the keys in the order they are added, so start comes first in each
        // line; plain json would sort them.
        nlohmann::ordered_json line;
        line["start"] = isoText(occurrence.start);
        line["end"] = isoText(occurrence.end);
        line["subject"] = occurrence.subject ? wce::narrow(occurrence.subject->c_str()) : std::string();
        line["allDay"] = occurrence.allDay;
        std::cout << line.dump() << "\n";
    }
    return 0;
}
