// Hostile and oversized calendars, each made by a small generator, with what
// a day of them holds and the warning a reader gives where it drops input.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "store/civil_time.h"

namespace hostile {

inline const std::string kHeader = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
inline const std::string kFooter = "END:VCALENDAR\r\n";

// Events of one UID are versions of one appointment: give each its own.
inline std::string event(const std::string& properties, const std::string& start = "20081105T090000",
                         const std::string& uid = "u") {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\n" + properties + "END:VEVENT\r\n";
}

struct HostileCalendar {
    const char* name;
    std::function<std::string()> make;
    size_t occurrences;  // on 5 November 2008, Berlin
    const char* warning; // a part of the warning, or "" for none
    int warningLine;     // the line it names
};

inline const std::string kGood = event("SUMMARY:Still here\r\n", "20081105T120000", "good");

inline const HostileCalendar kHostileCalendars[] = {
    {"a 1 MB subject is kept whole",
     [] { return kHeader + event("SUMMARY:" + std::string(1 << 20, 's') + "\r\n") + kFooter; }, 1, "", 0},
    {"a 10 MB line, unfolded, is read in time proportional to its length",
     [] { return kHeader + event("DESCRIPTION:" + std::string(10 << 20, 'd') + "\r\n") + kGood + kFooter; },
     2, "", 0},
    {"20,000 EXDATEs each take out their instance",
     [] {
         std::string text = "RRULE:FREQ=HOURLY;COUNT=30000\r\nSUMMARY:Hourly\r\n";
         for (int hour = 0; hour < 20000; ++hour) {
             // Every hour but 12:00 and 15:00 of 5 November.
             if (hour == 24 * 4 + 3 || hour == 24 * 4 + 6) continue;
             char line[64];
             const pim::CivilTime at =
                 pim::civilFromWall(pim::wallSeconds(2008, 11, 1, 9, 0, 0) + hour * 3600);
             std::snprintf(line, sizeof line, "EXDATE:%04d%02d%02dT%02d0000\r\n", int(at.year), at.month,
                           at.day, at.hour);
             text += line;
         }
         return kHeader + event(text, "20081101T090000") + kFooter;
     },
     2, "", 0},
    {"100,000 events, of which the day holds two",
     [] {
         std::string text = kHeader;
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                     "\r\nDTSTART:" + (i % 50000 == 0 ? std::string("20081105") : std::string("20070105")) +
                     "T090000Z\r\nSUMMARY:Many\r\nEND:VEVENT\r\n";
         return text + kFooter;
     },
     2, "", 0},
    {"an unclosed BEGIN repeated 100,000 times",
     [] {
         std::string text = kHeader;
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VEVENT\r\n";
         return text + kGood + kFooter;
     },
     1, "skipping an unterminated component", 3},
    {"components nested 100,000 deep are refused, not followed",
     [] {
         std::string text = kHeader + "BEGIN:VEVENT\r\nUID:deep\r\nDTSTART:20081105T090000\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:VALARM\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "END:VALARM\r\n";
         return text + "END:VEVENT\r\n" + kGood + kFooter;
     },
     1, "skipping VEVENT: components nested more than 32 levels deep", 3},
    {"nesting left open to the end of the file",
     [] {
         std::string text = kGood + "BEGIN:VEVENT\r\nUID:open\r\nDTSTART:20081105T090000\r\n";
         for (int i = 0; i < 100000; ++i)
             text += "BEGIN:X-THING\r\n";
         return kHeader + text + kFooter;
     },
     1, "skipping an unterminated component", 8},
    {"invalid UTF-8 in a subject reads as replacement characters",
     [] { return kHeader + event("SUMMARY:caf\xc3 \xff\xfe ok\r\n") + kFooter; }, 1, "", 0},
    {"an unknown TZID",
     [] {
         return kHeader +
                "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Mars/Olympus:20081105T090000\r\nEND:VEVENT\r\n" +
                kGood + kFooter;
     },
     1, "skipping VEVENT: DTSTART: unknown time zone \"Mars/Olympus\"", 3},
    {"a TZID of 5,000 characters is named by its start and length",
     [] {
         std::string zone;
         for (int i = 0; i < 2500; ++i)
             zone += "/E";
         return kHeader + "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" + zone +
                ":20081105T090000\r\nEND:VEVENT\r\n" + kGood + kFooter;
     },
     1, "unknown time zone \"/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E...\" (5000 characters)", 3},
};

} // namespace hostile
