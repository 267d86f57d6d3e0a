// Calendars made from a seed, for tests that compare two ways of reading the
// same file: plain and recurring events in every kind of time, with alarms,
// extra properties, folded lines, overrides and some broken components.
#pragma once
#include <cstdio>
#include <random>
#include <string>

namespace storetest {

// Builds the text of one calendar from a seeded generator, one VEVENT for each turn of the loop.
// The choices all draw from one random sequence, so adding, dropping or reordering a pick call
// changes everything generated after it for the same seed. The number kind, from 0 to 19, decides
// whether an event is all-day, recurs or gets an extra or broken property, while further draws
// settle its time, zone and length. Most lines are formatted into one shared buffer and then
// appended to the text.
inline std::string generatedCalendar(unsigned seed, int events) {
    std::mt19937 random(seed);
    // Gives 0 to n - 1, and n must be above zero. The standard fixes the output of mt19937, and
    // the plain remainder keeps a seed's text the same with each standard library, which
    // uniform_int_distribution would not promise.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* const zones[] = {";TZID=Europe/Berlin", ";TZID=America/New_York", ";TZID=Asia/Tokyo", "", ""};
    const char* const rules[] = {"FREQ=DAILY",
                                 "FREQ=WEEKLY;BYDAY=MO,WE,FR",
                                 "FREQ=MONTHLY;BYDAY=2TU",
                                 "FREQ=YEARLY",
                                 "FREQ=DAILY;COUNT=40",
                                 "FREQ=WEEKLY;UNTIL=20081120T235959Z",
                                 "FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=12"};
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday tests//EN\r\n";
    char line[512];
    for (int i = 0; i < events; ++i) {
        const int kind = pick(20);
        // October to December with days 1 to 28, so that day + 1, at most 29, is still a date in
        // the same month.
        const int year = 2008, month = 10 + pick(3), day = 1 + pick(28);
        const int hour = pick(24), minute = pick(4) * 15;
        const bool allDay = kind == 1 || kind == 2;
        const char* zone = zones[pick(5)];
        // The second draw happens only for a timed event without a zone. Of those, about half end
        // in Z for UTC and the rest are floating times.
        const bool utc = !allDay && *zone == 0 && pick(2) == 0;
        text += "BEGIN:VEVENT\r\n";
        // Events 7, 57, 107 and so on take the number 3, so they share their UID with event 3.
        std::snprintf(line, sizeof line, "UID:event-%d-%u@tests\r\nDTSTAMP:20080101T000000Z\r\n",
                      i % 50 == 7 ? 3 : i, seed);
        text += line;
        if (allDay)
            std::snprintf(line, sizeof line, "DTSTART;VALUE=DATE:%04d%02d%02d\r\n", year, month, day);
        else
            std::snprintf(line, sizeof line, "DTSTART%s:%04d%02d%02dT%02d%02d00%s\r\n", zone, year, month,
                          day, hour, minute, utc ? "Z" : "");
        text += line;
        // A draw of 3 matches no case and leaves the event without an end or a duration.
        switch (pick(4)) {
        case 0:
            std::snprintf(line, sizeof line, "DURATION:PT%dM\r\n", 15 * (1 + pick(8)));
            text += line;
            break;
        case 1:
            if (allDay)
                std::snprintf(line, sizeof line, "DTEND;VALUE=DATE:%04d%02d%02d\r\n", year, month, day + 1);
            else
                std::snprintf(line, sizeof line, "DTEND%s:%04d%02d%02dT%02d%02d00%s\r\n", zone, year, month,
                              day + 1, hour, minute, utc ? "Z" : "");
            text += line;
            break;
        case 2:
            text += "DURATION:P1D\r\n";
            break;
        }
        // The doubled backslash puts "\," in the file, which is how iCalendar text writes a comma.
        std::snprintf(line, sizeof line, "SUMMARY:Event %d\\, number %d of seed %u\r\n", i, i, seed);
        text += line;
        // A line break followed by a space is a fold, and unfolding removes that one space. The
        // second space stays and separates "of" from "calendar".
        if (pick(6) == 0)
            text += "DESCRIPTION:A description long enough to be folded by a careful producer of\r\n"
                    "  calendar files\\nwith a second line\r\n";
        if (pick(8) == 0) text += "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\n";
        if (pick(10) == 0) text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        if (kind == 3 || kind == 4 || kind == 5) {
            std::snprintf(line, sizeof line, "RRULE:%s\r\n", rules[pick(7)]);
            text += line;
            if (pick(3) == 0) {
                // Takes out the next day at the same time, but no later than the 28th: a start on
                // the 28th excludes itself. A rule without an instance on that day is left
                // unaffected.
                std::snprintf(line, sizeof line, "EXDATE%s:%04d%02d%02dT%02d%02d00%s\r\n", allDay ? "" : zone,
                              year, month, day + 1 > 28 ? 28 : day + 1, hour, minute, utc ? "Z" : "");
                if (!allDay) text += line;
            }
        }
        // The extra date is the same day and time in December, so for an event that starts in
        // December it repeats the start.
        if (kind == 6) {
            std::snprintf(line, sizeof line, "RDATE%s:%04d%02d%02dT%02d%02d00%s\r\n",
                          allDay ? ";VALUE=DATE" : zone, year, 12, day, hour, minute, utc ? "Z" : "");
            if (!allDay) text += line;
        }
        if (kind == 7) text += "RECURRENCE-ID:20081106T090000Z\r\n";
        // The broken line is added after the properties already written, so the event still has
        // its valid DTSTART.
        if (kind == 8 && pick(3) == 0) text += "DTEND:2008XX05T100000\r\n";
        if (kind == 9 && pick(3) == 0) text += "DTSTART;TZID=Nowhere/Special:20081105T110000\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

} // namespace storetest
