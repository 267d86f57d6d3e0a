// pim-query --calendar PATH --from TIME --to TIME [--tz ZONE]
//
// Prints every occurrence the store yields whose start lies in [from, to),
// one JSON object a line, in the store's order (by start). TIME and the
// printed times are wall times of the zone (default: $TZ, else the system's).
#include <cstdio>
#include <string>
#include <vector>

#include <libical/ical.h>
#include <nlohmann/json.hpp>

#include "cli/standard_output.h"
#include "query_options.h"
#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "wce/diagnostics.h"

namespace {

std::string isoText(int64_t wall) {
    const pim::CivilTime time = pim::civilFromWall(wall);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(time.year),
                  time.month, time.day, time.hour, time.minute, time.second);
    return text;
}

// Exit status 2 for what the person typed, 1 for what the run met.
int query(const std::vector<std::string>& arguments) {
    const pim::QueryOptionsResult parsed = pim::parseQueryOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pim-query: %s\n", parsed.error.c_str());
        return 2;
    }
    const pim::QueryOptions& o = parsed.options;
    if (o.help) {
        std::fputs(pim::queryUsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("pim-query " PIM_QUERY_VERSION "\nlibical %d.%d.%d\n", ICAL_MAJOR_VERSION,
                    ICAL_MINOR_VERSION, ICAL_PATCH_VERSION);
        return 0;
    }
    pim::ZonePtr device = o.zone.empty() ? pim::deviceZone("") : pim::systemZone(o.zone);
    if (!device) {
        std::fprintf(stderr, "pim-query: bad value '%s' for --tz: unknown time zone\n", o.zone.c_str());
        return 2;
    }
    pim::LoadResult loaded = pim::loadCalendar(o.calendar);
    if (!loaded.calendar) {
        std::fprintf(stderr, "pim-query: %s\n", loaded.message.c_str());
        return 1;
    }
    for (const pim::Occurrence& occurrence : loaded.calendar->query(device, o.from, o.to, true)) {
        nlohmann::ordered_json line;
        line["start"] = isoText(occurrence.start);
        line["end"] = isoText(occurrence.end);
        line["subject"] = occurrence.subject ? wce::narrow(occurrence.subject->c_str()) : std::string();
        line["allDay"] = occurrence.allDay;
        std::fputs((line.dump() + "\n").c_str(), stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int code = query(std::vector<std::string>(argv + 1, argv + argc));
    return cli::finishOutput("pim-query", stdout, stderr, code);
}
