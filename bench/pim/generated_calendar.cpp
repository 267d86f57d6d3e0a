/*
 * Builds iCalendar text in memory, one event per index, from a generator with a fixed seed, so the
 * same count gives the same text. The index alone decides whether an event recurs, its rule and
 * its kind of time; the random draws supply date, time and duration. Each event takes six draws in
 * a fixed order, so adding or moving one changes the events after it.
 */
#include "generated_calendar.h"

#include <cstdio>
#include <random>

namespace {
// Indexed by (i / 10) % 10, so the table must keep ten entries; event 130 gets entry 3.
const char* const kRules[] = {"FREQ=DAILY",
                              "FREQ=WEEKLY;BYDAY=MO,WE,FR",
                              "FREQ=WEEKLY",
                              "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH",
                              "FREQ=MONTHLY;BYDAY=2TU",
                              "FREQ=MONTHLY",
                              "FREQ=YEARLY",
                              "FREQ=DAILY;COUNT=30",
                              "FREQ=WEEKLY;UNTIL=20091231T235959Z",
                              "FREQ=MONTHLY;BYMONTHDAY=-1"};
}

std::string generatedCalendar(int events) {
    std::mt19937 random(20081105);
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday bench//EN\r\n";
    char line[512];
    for (int i = 0; i < events; ++i) {
        const bool recurring = i % 10 == 0;
        const int year = recurring ? 2005 + int(random() % 4) : 2007 + int(random() % 4);
        // Stopping at day 28 keeps the date valid in every month.
        const int month = 1 + int(random() % 12), day = 1 + int(random() % 28);
        const int hour = 7 + int(random() % 12), minute = int(random() % 4) * 15;
        // Remainder 0 is Berlin time, 1 is UTC and 2 is floating; recurring events 0, 10 and 20
        // therefore get one kind each.
        const char* anchor = i % 3 == 0 ? ";TZID=Europe/Berlin" : "";
        const char* utc = i % 3 == 1 ? "Z" : "";
        std::snprintf(line, sizeof line,
                      "BEGIN:VEVENT\r\nUID:event-%d@bench\r\nDTSTAMP:20080101T000000Z\r\n"
                      "DTSTART%s:%04d%02d%02dT%02d%02d00%s\r\nDURATION:PT%dM\r\nSUMMARY:Event number %d\r\n",
                      i, anchor, year, month, day, hour, minute, utc, 30 + int(random() % 4) * 30, i);
        text += line;
        if (recurring) {
            std::snprintf(line, sizeof line, "RRULE:%s\r\n", kRules[(i / 10) % 10]);
            text += line;
        }
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}
