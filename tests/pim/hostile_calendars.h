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
    // A function and not a string, so the texts of many megabytes exist only while they are in
    // use.
    std::function<std::string()> make;
    size_t occurrences;  // on 5 November 2008, Berlin
    const char* warning; // a part of the warning, or "" for none
    // Counted from 1, with 0 where no warning is expected.
    int warningLine;     // the line it names
};

inline const std::string kGood = event("SUMMARY:Still here\r\n", "20081105T120000", "good");

// Local times as the file writes them: YYYYMMDDTHHMMSS.
inline std::string fileTime(int64_t wall) {
    const pim::CivilTime at = pim::civilFromWall(wall);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", int(at.year), at.month, at.day, at.hour,
                  at.minute, at.second);
    return text;
}

// count values of one comma-separated list, each the time step seconds after
// the one before, but for those skip leaves out.
inline std::string timeList(int64_t first, int64_t step, int count, const std::function<bool(int)>& skip) {
    std::string list;
    for (int i = 0; i < count; ++i)
        if (!skip(i)) list += (list.empty() ? "" : ",") + fileTime(first + i * step);
    return list;
}

// A content line folded as RFC 5545 writers fold it, every 75 octets.
inline std::string folded(const std::string& line) {
    std::string text;
    for (size_t at = 0; at < line.size(); at += 74)
        text += (at ? "\r\n " : "") + line.substr(at, 74);
    return text + "\r\n";
}

// A zone unknown to the system's database whose changes are two RDATE lists
// of 701 years: summer time from March to November. Of each list libical
// alone keeps the first 500 values, which end in 1899.
inline std::string listedZone() {
    std::string daylight, standard;
    for (int year = 1400; year <= 2100; ++year) {
        daylight += (year > 1400 ? "," : "") + std::to_string(year) + "0301T020000";
        standard += (year > 1400 ? "," : "") + std::to_string(year) + "1201T030000";
    }
    return "BEGIN:VTIMEZONE\r\nTZID:Listed\r\nBEGIN:DAYLIGHT\r\nDTSTART:13990301T020000\r\nRDATE:" +
           daylight +
           "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
           "DTSTART:13991201T030000\r\nRDATE:" +
           standard + "\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

inline const HostileCalendar kHostileCalendars[] = {
    {"a 1 MB subject is kept whole",
     [] { return kHeader + event("SUMMARY:" + std::string(1 << 20, 's') + "\r\n") + kFooter; }, 1, "", 0},
    {"a 10 MB line, unfolded, is read in time proportional to its length",
     [] { return kHeader + event("DESCRIPTION:" + std::string(10 << 20, 'd') + "\r\n") + kGood + kFooter; },
     2, "", 0},
    {"20,000 EXDATEs each take out their instance",
     [] {
         // Hourly from 09:00 on 1 November, 30,000 instances last 1250 days, so 5 November has all
         // its 24 hours before the exclusions.
         std::string text = "RRULE:FREQ=HOURLY;COUNT=30000\r\nSUMMARY:Hourly\r\n";
         // Hours count from 09:00 on 1 November: 24 * 4 + 3 is 99 hours on, which is 12:00 on the
         // 5th. The two hours passed over are the two occurrences expected.
         for (int hour = 0; hour < 20000; ++hour) {
             // Every hour but 12:00 and 15:00 of 5 November.
             if (hour == 24 * 4 + 3 || hour == 24 * 4 + 6) continue;
             char line[64];
             // Has to start from the same moment as the DTSTART given to event() below, or the
             // exclusions would miss their instances.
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
         // Only 0 and 50000 divide evenly, so two events fall on the day and the other 99,998 in
         // January 2007.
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
         // The last event is complete and has to be found although 100,000 open components stand
         // before it. The one warning names the first of them.
         return text + kGood + kFooter;
     },
     1, "skipping an unterminated component", 3},
    {"components nested 100,000 deep are refused, not followed",
     [] {
         std::string text = kHeader + "BEGIN:VEVENT\r\nUID:deep\r\nDTSTART:20081105T090000\r\n";
         // Each BEGIN has its END here, so only the depth is wrong. The whole VEVENT is dropped
         // and the reader goes on after it.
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
    {"10,000 EXDATEs on one folded line each take out their instance",
     [] {
         // Every hour from 1 October 09:00 but 12:00 and 15:00 of 5 November,
         // which come after the 500th value.
         const std::string list = timeList(pim::wallSeconds(2008, 10, 1, 9, 0, 0), 3600, 10002, [](int hour) {
             return hour == 24 * 35 + 3 || hour == 24 * 35 + 6;
         });
         return kHeader +
                event("RRULE:FREQ=HOURLY;COUNT=30000\r\nSUMMARY:Hourly\r\n" + folded("EXDATE:" + list),
                      "20081001T090000") +
                kFooter;
     },
     2, "", 0},
    {"10,000 RDATEs on one line each add their instance",
     [] {
         // A day each, the last of them on 5 November 2008.
         const int64_t last = pim::wallSeconds(2008, 11, 5, 9, 0, 0);
         const std::string list = timeList(last - 9999 * pim::kSecondsPerDay, pim::kSecondsPerDay, 10000,
                                           [](int) { return false; });
         return kHeader + event("SUMMARY:Daily dates\r\nRDATE:" + list + "\r\n", "19800101T090000") + kFooter;
     },
     1, "", 0},
    {"a zone given by RDATE lists longer than 500 keeps every change",
     [] {
         return kHeader + listedZone() +
                "BEGIN:VEVENT\r\nUID:l\r\nDTSTART;TZID=Listed:20081105T090000\r\nSUMMARY:Listed\r\nEND:"
                "VEVENT\r\n" +
                kFooter;
     },
     1, "", 0},
    {"a VTIMEZONE changing every minute is refused; its TZID is the system's zone",
     [] {
         return kHeader +
                "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                "RRULE:FREQ=MINUTELY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                "BEGIN:DAYLIGHT\r\nDTSTART:19700101T000030\r\nRRULE:FREQ=MINUTELY\r\n"
                "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
                "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;TZID=Europe/Berlin:20081105T090000\r\nSUMMARY:Berlin\r\n"
                "END:VEVENT\r\n" +
                kFooter;
     },
     1,
     "ignoring VTIMEZONE \"Europe/Berlin\": its STANDARD changes the offset more often than 6 times a year",
     5},
    {"a TZID of 5,000 characters is named by its start and length",
     [] {
         std::string zone;
         // 2500 times two characters gives the 5000 that the warning reports.
         for (int i = 0; i < 2500; ++i)
             zone += "/E";
         return kHeader + "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" + zone +
                ":20081105T090000\r\nEND:VEVENT\r\n" + kGood + kFooter;
     },
     1, "unknown time zone \"/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E/E...\" (5000 characters)", 3},
};

} // namespace hostile
