/*
 * Builds iCalendar text in one growing string, event by event, from fixed tables and a seeded
 * random generator. exportedCalendar writes the calendar's header, has a Writer add the zone
 * definitions, then calls its event method until enough VEVENTs are counted. For each VEVENT,
 * begin writes the properties and finish closes it; a series gets its rule and exclusions between
 * the two, and its overrides follow as VEVENTs of their own. The random choices all come from the
 * Writer's one generator, so adding, dropping or moving a draw shifts the choices after it.
 */
#include "exported_calendar.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

using namespace std::chrono;

// Zones as Outlook writes them (Windows names, observances from 1601) and as
// web calendars write them (IANA names, observances from 1970).
const char* const kZones[][2] = {
    {"W. Europe Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
     "DTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"},
    {"Europe/Berlin",
     "X-LIC-LOCATION:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
     "TZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
     "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
     "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"},
    {"GMT Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
     "DTSTART:16010101T010000\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"},
    {"Eastern Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
     "DTSTART:16010101T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"},
    {"Pacific Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:-0700\r\nTZOFFSETTO:-0800\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
     "DTSTART:16010101T020000\r\nTZOFFSETFROM:-0800\r\nTZOFFSETTO:-0700\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"},
    {"America/New_York",
     "X-LIC-LOCATION:America/New_York\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
     "TZNAME:EDT\r\nDTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
     "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
     "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"},
    {"Tokyo Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\n"
     "END:STANDARD\r\n"},
    {"India Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\n"
     "END:STANDARD\r\n"},
    {"AUS Eastern Standard Time",
     "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+1100\r\nTZOFFSETTO:+1000\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
     "DTSTART:16010101T020000\r\nTZOFFSETFROM:+1000\r\nTZOFFSETTO:+1100\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=10\r\nEND:DAYLIGHT\r\n"},
};
// zone() draws from index 2 up to this count, so a zone appended to the table is used without
// further change; the first two entries must stay the owner's.
constexpr int kZoneCount = sizeof kZones / sizeof kZones[0];

// Indexed by weekday::c_encoding(), which counts from Sunday as 0, so the order matters.
const char* const kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// What a series' rule takes from DTSTART at its end.
enum class Ending { Nothing, Weekday, MonthDay, MonthAndDay, InTwoMonths };

// Instances step days apart from DTSTART can be overridden or excluded (0:
// none known), up to the steps'th of them.
struct Rule {
    // Unless ending is Nothing, the text stops at the "=" after which ruleText puts the value
    // taken from DTSTART.
    const char* text;
    Ending ending;
    int step;
    // Must stay inside the rule's own end: COUNT=20 leaves 19 instances after DTSTART, hence 19
    // there.
    int steps;
};
// The rules with an UNTIL leave room for their latest draw. A weekly series starts on 2008-12-28
// at the latest, and 50 weeks later is 2009-12-13, still before its UNTIL; the daily one ends 60
// days after its start and draws at most 55. The last four have step 0 because their instances lie
// at no fixed distance from DTSTART.
const Rule kRules[] = {
    {"FREQ=WEEKLY;BYDAY=", Ending::Weekday, 7, 200},
    {"FREQ=WEEKLY;INTERVAL=2;BYDAY=", Ending::Weekday, 14, 100},
    {"FREQ=WEEKLY;COUNT=20;BYDAY=", Ending::Weekday, 7, 19},
    {"FREQ=WEEKLY;UNTIL=20091231T225959Z;BYDAY=", Ending::Weekday, 7, 50},
    {"FREQ=DAILY;COUNT=10", Ending::Nothing, 1, 9},
    {"FREQ=DAILY;UNTIL=", Ending::InTwoMonths, 1, 55},
    {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", Ending::Nothing, 0, 0},
    {"FREQ=MONTHLY;BYDAY=2TU", Ending::Nothing, 0, 0},
    {"FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=", Ending::MonthDay, 0, 0},
    {"FREQ=YEARLY;BYMONTHDAY=", Ending::MonthAndDay, 0, 0},
};

const char* const kNames[] = {"Ana Novak", "Marko Kralj",  "Jana Horvat", "Luka Zupan",
                              "Eva Kos",   "Tomaž Vidmar", "Sára Mlakar", "Peter Golob"};
const char* const kSubjects[] = {"Team sync",
                                 "Budget review",
                                 "Café with the design team",
                                 "1:1",
                                 "Quarterly planning – Q4",
                                 "Dentist",
                                 "Release retrospective",
                                 "Customer call",
                                 "Training: iCalendar in depth",
                                 "Lunch"};
const char* const kCategories[] = {"Work", "Project", "Personal", "Travel", "Blue Category"};

// A wall time without its zone, which travels beside it as a tzid. Nothing normalizes the hour, so
// whoever adds to it must keep it below 24.
struct Clock {
    year_month_day date;
    int hour = 0, minute = 0;
};

// 2008-11-05 at 9:15 gives 20081105T091500, with a Z appended for UTC. The seconds are fixed at
// 00.
std::string stamp(const year_month_day& date, int hour, int minute, bool utc) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d00%s", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), hour, minute, utc ? "Z" : "");
    return text;
}

std::string dateText(const year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

// For a start on Wednesday 2008-11-05, Weekday appends WE, MonthDay 5, MonthAndDay 5;BYMONTH=11,
// and InTwoMonths 20090104T225959Z. Taking the value from the start makes DTSTART itself an
// instance of those rules.
std::string ruleText(const Rule& rule, const year_month_day& start) {
    std::string text = std::string("RRULE:") + rule.text;
    switch (rule.ending) {
    case Ending::Weekday:
        return text + kWeekdays[weekday(sys_days(start)).c_encoding()];
    case Ending::MonthDay:
        return text + std::to_string(unsigned(start.day()));
    case Ending::MonthAndDay:
        return text + std::to_string(unsigned(start.day())) +
               ";BYMONTH=" + std::to_string(unsigned(start.month()));
    case Ending::InTwoMonths:
        return text + dateText(sys_days(start) + days(60)) + "T225959Z";
    default:
        return text;
    }
}

// Goes through a day count, so months and years roll over: 2008-11-28 plus 14 is 2008-12-12.
// Negative days go back.
year_month_day plusDays(const year_month_day& date, int days) {
    return sys_days(date) + std::chrono::days(days);
}

// Folds a content line after 75 octets, never inside a UTF-8 sequence.
void addLine(std::string& text, std::string_view line) {
    size_t width = 75;
    while (line.size() > width) {
        // line[cut] exists because the line is longer than width. While it is a UTF-8 continuation
        // byte the cut moves back, so the next piece starts with a whole character; the bound of 1
        // guarantees that each round consumes something.
        size_t cut = width;
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        text.append(line.substr(0, cut));
        text += "\r\n ";
        line.remove_prefix(cut);
        // The space that opens a continuation line counts towards its 75 octets. An ASCII line of
        // 160 octets is split into 75, 74 and 11.
        width = 74;
    }
    text.append(line);
    text += "\r\n";
}

// Appends to the caller's string through a reference, so that string must outlive the Writer.
// Components are written one at a time: each begin needs its finish before the next begin.
class Writer {
public:
    Writer(std::string& text, unsigned seed) : text_(text), random_(seed) {}

    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    int pick(int n) { return int(random_() % unsigned(n)); }

    // Bypasses addLine, as the table's lines are short and already end in CRLF. The zones must
    // include each TZID that zone() can return, which holds because both read kZones.
    void zones() {
        for (const auto& zone : kZones)
            text_ +=
                std::string("BEGIN:VTIMEZONE\r\nTZID:") + zone[0] + "\r\n" + zone[1] + "END:VTIMEZONE\r\n";
    }

    // Most events are in the owner's zone, written both ways; some in other
    // zones, some in UTC.
    const char* zone() {
        // Of 20 rolls, 0-8 give the first zone, 9-12 the second, 13-17 one of the other seven, and
        // 18-19 a null pointer, which stands for UTC in zoneParameter and timeOf.
        const int roll = pick(20);
        if (roll < 9) return kZones[0][0];
        if (roll < 13) return kZones[1][0];
        if (roll < 18) return kZones[2 + pick(kZoneCount - 2)][0];
        return nullptr;
    }

    // Writes one VEVENT; a series also writes its overrides. Returns how
    // many components it wrote.
    int event(int number, bool recurring) {
        Clock start;
        // Days stop at 28 so that the date exists in every month. Series start in 2005 to 2008,
        // single events in 2007 to 2010.
        start.date = year_month_day{year(recurring ? 2005 + pick(4) : 2007 + pick(4)) / (1 + pick(12)) /
                                    (1 + pick(28))};
        // Starts run from 7:00 to 18:45, which leaves room for the hour that an override adds
        // without passing midnight.
        start.hour = 7 + pick(12);
        start.minute = pick(4) * 15;
        const bool allDay = pick(12) == 0;
        const char* tzid = allDay ? nullptr : zone();
        const int minutes = 30 + pick(4) * 30;
        // Drawn once and kept, because uidOf gives a different result on each call and the
        // overrides must carry the UID of their series.
        const std::string uid = uidOf(number);
        // Drawn for single events too, which then leave it unused.
        const Rule& rule = kRules[pick(sizeof kRules / sizeof kRules[0])];

        // Leaves the VEVENT open, so that RRULE and EXDATE below still belong to it.
        begin(number, start, allDay, tzid, minutes, uid, nullptr, 0);
        // Distances in days from DTSTART of the instances to override. They are only collected
        // here, since an override is a VEVENT of its own and has to wait until the series is
        // finished.
        std::vector<int> moved;
        if (recurring) {
            addLine(text_, ruleText(rule, start.date));
            // A step of 0 skips the exclusions, as a date could not be known to be an instance.
            // Otherwise one series in three gets one to three of them.
            if (rule.step && pick(3) == 0) {
                std::string line = "EXDATE" + zoneParameter(tzid, allDay) + ":";
                for (int k = 1 + pick(3); k > 0; --k) {
                    // The factor starts at 1, so DTSTART itself is not drawn. With step 14 and a
                    // factor of 3 the excluded instance is 42 days after the start, at the same
                    // time of day.
                    line += timeOf(
                        {plusDays(start.date, rule.step * (1 + pick(rule.steps))), start.hour, start.minute},
                        tzid, allDay);
                    if (k > 1) line += ",";
                }
                addLine(text_, line);
            }
            if (rule.step && pick(3) == 0)
                for (int k = 1 + pick(2); k > 0; --k)
                    moved.push_back(rule.step * (1 + pick(rule.steps)));
        }
        finish();
        for (int days : moved) {
            Clock instance{plusDays(start.date, days), start.hour, start.minute};
            // The override starts an hour after the instance it replaces, while RECURRENCE-ID
            // keeps the original time. For an all-day series only the date is written, so the two
            // come out equal.
            Clock shifted = instance;
            shifted.hour += 1;
            begin(number, shifted, allDay, tzid, minutes, uid, &instance, 1);
            finish();
        }
        // At most 3, the series and two overrides; exportedCalendar reserves room for exactly that
        // many.
        return 1 + int(moved.size());
    }

private:
    // The event number is part of both forms, so UIDs differ between events even if the random
    // parts repeat. The first form has 94 characters, which makes addLine fold its UID line.
    std::string uidOf(int number) {
        char text[128];
        if (number % 3 == 0)
            std::snprintf(text, sizeof text,
                          "040000008200E00074C5B7101A82E00800000000%08X%08X0000000000000000"
                          "1000000052E2A2C1D2E3F4",
                          unsigned(number), unsigned(random_()));
        else
            std::snprintf(text, sizeof text, "%08x%08x-%d@google.com", unsigned(random_()),
                          unsigned(random_()), number);
        return text;
    }

    // Goes with timeOf, and both must get the same tzid and allDay. All-day gives ;VALUE=DATE with
    // 20081105, a zone gives ;TZID=Europe/Berlin with 20081105T091500, and UTC gives no parameter
    // but a time ending in Z.
    static std::string zoneParameter(const char* tzid, bool allDay) {
        if (allDay) return ";VALUE=DATE";
        return tzid ? std::string(";TZID=") + tzid : std::string();
    }

    static std::string timeOf(const Clock& clock, const char* tzid, bool allDay) {
        if (allDay) return dateText(clock.date);
        return stamp(clock.date, clock.hour, clock.minute, tzid == nullptr);
    }

    // Writes a VEVENT up to, but not including, its END line. recurrenceId is null except for an
    // override, where it holds the original start of the replaced instance.
    void begin(int number, const Clock& start, bool allDay, const char* tzid, int minutes,
               const std::string& uid, const Clock* recurrenceId, int sequence) {
        // The same test as in uidOf, so the UID and the other properties of an event follow one
        // style, and an override follows that of its series.
        const bool outlook = number % 3 == 0;
        text_ += "BEGIN:VEVENT\r\n";
        if (pick(10) < 7) text_ += "CLASS:PUBLIC\r\n";
        // 20 to 319 days before the start. LAST-MODIFIED adds at most 19 days to this, so it also
        // falls before the day of the event.
        const year_month_day created = plusDays(start.date, -(20 + pick(300)));
        text_ += "CREATED:" + stamp(created, 8 + pick(10), pick(60), true) + "\r\n";
        if (pick(8) == 0) {
            std::string description = "DESCRIPTION:";
            // The doubled backslashes put a literal \n and \, into the text, the iCalendar escapes
            // for a line break and a comma. A real line break here would end the property.
            description += "Agenda:\\n1. Where we are\\n2. What comes next\\n3. Questions\\n\\nJoin: https://"
                           "meet.example.com/";
            description += std::to_string(100000 + pick(900000));
            description += " – dial-in +386 1 234 5678\\, code " + std::to_string(1000 + pick(9000)) + "#";
            if (pick(2) == 0) description += "\\nPlease read the attached notes before the meeting.";
            addLine(text_, description);
        }
        Clock end = start;
        if (allDay) {
            // DTEND is exclusive, so a one-day event ends on the following date.
            end.date = plusDays(start.date, 1);
        } else {
            // Counted in minutes from midnight: 18:45 plus 120 is 1125 + 120 = 1245, which gives 0
            // extra days, hour 20 and minute 45.
            const int total = start.hour * 60 + start.minute + minutes;
            end.date = plusDays(start.date, total / (24 * 60));
            end.hour = total / 60 % 24;
            end.minute = total % 60;
        }
        addLine(text_, "DTEND" + zoneParameter(tzid, allDay) + ":" + timeOf(end, tzid, allDay));
        text_ += "DTSTAMP:20081101T101500Z\r\n";
        addLine(text_, "DTSTART" + zoneParameter(tzid, allDay) + ":" + timeOf(start, tzid, allDay));
        text_ += "LAST-MODIFIED:" + stamp(plusDays(created, pick(20)), 9 + pick(8), pick(60), true) + "\r\n";
        if (pick(10) < 6)
            addLine(text_, std::string("LOCATION:Room ") + std::to_string(1 + pick(6)) + "." +
                               std::to_string(10 + pick(20)) + "\\, Main building");
        if (outlook) text_ += "PRIORITY:5\r\n";
        // An override passes 1 and gets 1 to 3; a series or single event passes 0 and gets 0 to 2.
        text_ += "SEQUENCE:" + std::to_string(sequence + pick(3)) + "\r\n";
        const char* subject = kSubjects[pick(sizeof kSubjects / sizeof kSubjects[0])];
        addLine(text_, std::string(outlook ? "SUMMARY;LANGUAGE=en-us:" : "SUMMARY:") + subject + " " +
                           std::to_string(number) + (recurrenceId ? " (moved)" : ""));
        text_ += "TRANSP:OPAQUE\r\n";
        text_ += pick(10) == 0 ? "STATUS:TENTATIVE\r\n" : "STATUS:CONFIRMED\r\n";
        addLine(text_, "UID:" + uid);
        if (recurrenceId)
            addLine(text_, "RECURRENCE-ID" + zoneParameter(tzid, allDay) + ":" +
                               timeOf(*recurrenceId, tzid, allDay));
        if (pick(4) == 0) {
            // The 8 here and for the attendees is the size of kNames, and the 5 for the categories
            // that of kCategories; they must change together with the tables.
            const int organizer = pick(8);
            addLine(text_, std::string("ORGANIZER;CN=\"") + kNames[organizer] + "\":mailto:organizer" +
                               std::to_string(organizer) + "@example.com");
            for (int k = 1 + pick(2); k > 0; --k) {
                const int who = pick(8);
                addLine(text_, std::string("ATTENDEE;CN=\"") + kNames[who] +
                                   "\";CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=" +
                                   (pick(2) ? "ACCEPTED" : "NEEDS-ACTION") + ";RSVP=TRUE" +
                                   (outlook ? "" : ";X-NUM-GUESTS=0") + ":mailto:person" +
                                   std::to_string(who) + "@example.com");
            }
        }
        if (pick(10) < 3)
            addLine(text_, std::string("CATEGORIES:") + kCategories[pick(5)] + "," + kCategories[pick(5)]);
        if (outlook) {
            text_ += "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\nX-MICROSOFT-CDO-IMPORTANCE:1\r\n";
        }
        // The alarm comes 5, 10, 15 or 20 minutes before the start.
        if (pick(2) == 0)
            text_ += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;RELATED=START:-PT" +
                     std::to_string(5 + pick(4) * 5) + "M\r\nEND:VALARM\r\n";
    }

    void finish() { text_ += "END:VEVENT\r\n"; }

    std::string& text_;
    std::mt19937 random_;
};

} // namespace

// Writes exactly the given number of VEVENTs, overrides included; with 0 or less the calendar
// holds only its header and zones.
std::string exportedCalendar(int events, unsigned seed) {
    std::string text = "BEGIN:VCALENDAR\r\nPRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN\r\n"
                       "VERSION:2.0\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:Calendar\r\n";
    Writer writer(text, seed);
    writer.zones();
    // Four in ten written events are series (their overrides counted as
    // events of their own).
    for (int written = 0, number = 0; written < events; ++number)
        written += writer.event(number, number % 10 < 4 && written + 3 <= events);
    text += "END:VCALENDAR\r\n";
    return text;
}
