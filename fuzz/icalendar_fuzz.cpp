// A calendar file as the store loads it: cut into components, read by
// libical, assembled into singles and series, and asked for one month.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "store/calendar.h"
#include "store/civil_time.h"
#include "store/zone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ostringstream warnings;
    auto parsed =
        pim::readCalendarText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ics", warnings);
    if (!parsed) return 0;
    pim::Calendar calendar({parsed});
    // One day, as the item's list asks for it.
    static const pim::ZonePtr device = pim::utcZone();
    const int64_t from = pim::wallSeconds(2008, 11, 5, 0, 0, 0);
    calendar.query(device, from, from + 86400, true);
    return 0;
}
