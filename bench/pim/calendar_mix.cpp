/*
 * Maps a calendar mix to its name, a name back to its mix (nullopt if none matches), and a mix to
 * freshly built calendar text.
 */
#include "calendar_mix.h"

#include "exported_calendar.h"
#include "generated_calendar.h"

const char* mixName(CalendarMix mix) { return mix == CalendarMix::Exported ? "exported" : "generated"; }

std::optional<CalendarMix> mixNamed(const std::string& name) {
    for (CalendarMix mix : kCalendarMixes)
        if (name == mixName(mix)) return mix;
    return std::nullopt;
}

std::string calendarOfMix(CalendarMix mix, int events) {
    return mix == CalendarMix::Exported ? exportedCalendar(events) : generatedCalendar(events);
}
