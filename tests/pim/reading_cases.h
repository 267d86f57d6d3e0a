// The calendars of the store's reading cases: each a small calendar, the
// device zone it is read in and the occurrences a range query must give.
// Several are points where RFC 5545 says more than libical 3.0 does on its
// own.
#pragma once
#include <vector>

#include "store_session.h"

namespace readingcases {

using storetest::dayNumber;
using storetest::Found;

// Pairs short iCalendar texts with answers worked out in advance, so that one loop over kCases can
// exercise many date and time rules. The text of a case goes through bodyOf first, because a body
// may begin with a shorthand line that only bodyOf replaces with a real time zone. The result is
// to be read with the case's zone as the device's, queried over its range and set against its
// expected list. Cases share no state, so their order does not matter. The initializers go by
// position: a field added or moved here means changing every entry of the table.
struct Case {
    // Says the rule the case pins down as a full sentence, so a failure that prints it explains
    // itself. Keep it in step with the body: it states which reading of the calendar is the right
    // one, such as the inclusive UNTIL or the first of two equal local times.
    const char* name;
    // The expected times are wall times in this zone, whatever zone the events are written in. In
    // the case that mixes them, with Europe/Berlin here, a floating 09:00 stays 09:00, 09:00Z
    // becomes 10:00, and both 09:00 in New York and 23:00 in Tokyo come out as 15:00. Changing the
    // zone therefore means working out the expected list again, except for all-day events, which
    // keep their dates.
    const char* zone;
    // Components only, with plain LF line ends and no VCALENDAR around them. A VTIMEZONE written
    // here can differ from the system's zone on purpose, which is how a case shows whose rules
    // were used. In the last case the file starts the summer time of 2019 on 7 April, so 10:00 in
    // Berlin on 3 April is still at +01:00 and reads as 09:00 UTC; the system's rules would give
    // 08:00.
    const char* body;
    // Whole days from dayNumber. A series may begin before the range and run on after it: the
    // monthly one starts in July with COUNT=6, yet only October and November are expected between
    // 1 October and 1 December. An occurrence is not cut at the end of the range either: with the
    // range ending on 29 March, the event of one day still ends at 12:00 on that date.
    double from, to;
    // Start, end, subject and whether the event lasts whole days, listed by start; entries that
    // start together stand in the order of their events in the body. A timed event without DTEND
    // or DURATION ends when it starts. The end of an all-day event is the midnight after its last
    // day, so the trip with DTEND 9 November covers the 6th to the 8th. An override without a
    // length takes the series' hour: moved to 15:00, it ends at 16:00.
    std::vector<Found> expected;
};

// The EU rules, under the name Windows gives the zone.
const char kWindowsZone[] =
    "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\n"
    "BEGIN:STANDARD\nDTSTART:16011028T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
    "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010325T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\n"
    "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// The offsets behind three answers show how the rest are worked out. The Berlin call at 10:00 is
// 09:00 UTC on 2 March, 04:00 in New York; on 9 March New York is an hour ahead of that, so 05:00;
// on 30 March Berlin has moved too and it is 04:00 again. The 02:30 that occurs twice on 25
// October is taken at +02:00, giving 00:30 UTC. The 02:30 that the clocks skip on 29 March is
// taken at +01:00, so 01:30 UTC, which shows as 03:30 in summer time.
const Case kCases[] = {
    {"recurrences expand in DTSTART's own zone, not the device's",
     "America/New_York",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20260302T100000\nDTEND;TZID=Europe/"
     "Berlin:20260302T110000\n"
     "RRULE:FREQ=WEEKLY\nSUMMARY:Berlin call\nEND:VEVENT\n",
     dayNumber(2026, 3, 1),
     dayNumber(2026, 4, 1),
     // New York moves to summer time on 8 March, Berlin on 29 March.
     {{"2026-03-02T04:00:00", "2026-03-02T05:00:00", "Berlin call", false},
      {"2026-03-09T05:00:00", "2026-03-09T06:00:00", "Berlin call", false},
      {"2026-03-16T05:00:00", "2026-03-16T06:00:00", "Berlin call", false},
      {"2026-03-23T05:00:00", "2026-03-23T06:00:00", "Berlin call", false},
      {"2026-03-30T04:00:00", "2026-03-30T05:00:00", "Berlin call", false}}},
    {"a DATE start without DTEND or DURATION lasts one day",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20081105\nSUMMARY:Holiday\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20081106\nDTEND;VALUE=DATE:20081109\nSUMMARY:Trip\nEND:"
     "VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-05T00:00:00", "2008-11-06T00:00:00", "Holiday", true},
      {"2008-11-06T00:00:00", "2008-11-09T00:00:00", "Trip", true}}},
    {"UNTIL is inclusive, also across a change to summer time",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20260320T100000\n"
     "RRULE:FREQ=DAILY;UNTIL=20260330T080000Z\nSUMMARY:Daily\nEND:VEVENT\n",
     dayNumber(2026, 3, 28),
     dayNumber(2026, 4, 2),
     {{"2026-03-28T10:00:00", "2026-03-28T10:00:00", "Daily", false},
      {"2026-03-29T10:00:00", "2026-03-29T10:00:00", "Daily", false},
      {"2026-03-30T10:00:00", "2026-03-30T10:00:00", "Daily", false}}},
    {"a DATE UNTIL includes its day",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20081105\nRRULE:FREQ=DAILY;UNTIL=20081107\nSUMMARY:Fair\nEND:"
     "VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-05T00:00:00", "2008-11-06T00:00:00", "Fair", true},
      {"2008-11-06T00:00:00", "2008-11-07T00:00:00", "Fair", true},
      {"2008-11-07T00:00:00", "2008-11-08T00:00:00", "Fair", true}}},
    {"the day part of DURATION is nominal, the time part exact",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20260328T120000\nDURATION:P1D\nSUMMARY:One "
     "day\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART;TZID=Europe/Berlin:20260328T120000\nDURATION:PT24H\nSUMMARY:24 hours\n"
     "END:VEVENT\n",
     dayNumber(2026, 3, 28),
     dayNumber(2026, 3, 29),
     {{"2026-03-28T12:00:00", "2026-03-29T12:00:00", "One day", false},
      {"2026-03-28T12:00:00", "2026-03-29T13:00:00", "24 hours", false}}},
    {"a local time that occurs twice is its first occurrence",
     "UTC",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/"
     "Berlin:20261025T023000\nDURATION:PT30M\nSUMMARY:Twice\nEND:VEVENT\n",
     dayNumber(2026, 10, 24),
     dayNumber(2026, 10, 26),
     {{"2026-10-25T00:30:00", "2026-10-25T01:00:00", "Twice", false}}},
    {"a time in the spring gap reads with the offset before it; later instances keep the wall time",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20260328T023000\nRRULE:FREQ=DAILY;COUNT=3\n"
     "SUMMARY:Early\nEND:VEVENT\n",
     dayNumber(2026, 3, 27),
     dayNumber(2026, 4, 1),
     {{"2026-03-28T02:30:00", "2026-03-28T02:30:00", "Early", false},
      {"2026-03-29T03:30:00", "2026-03-29T03:30:00", "Early", false},
      {"2026-03-30T02:30:00", "2026-03-30T02:30:00", "Early", false}}},
    {"COUNT bounds the set before EXDATE removes from it",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081103T090000\nRRULE:FREQ=DAILY;COUNT=3\nEXDATE:20081104T090000\n"
     "SUMMARY:Course\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T09:00:00", "Course", false},
      {"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Course", false}}},
    {"a RECURRENCE-ID override replaces its instance, lending the series' length",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:series\nDTSTART;TZID=Europe/Berlin:20081105T100000\nDTEND;TZID=Europe/"
     "Berlin:20081105T1"
     "10000\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Weekly\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:series\nRECURRENCE-ID;TZID=Europe/Berlin:20081112T100000\n"
     "DTSTART;TZID=Europe/Berlin:20081113T150000\nSUMMARY:Moved\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-05T10:00:00", "2008-11-05T11:00:00", "Weekly", false},
      {"2008-11-13T15:00:00", "2008-11-13T16:00:00", "Moved", false},
      {"2008-11-19T10:00:00", "2008-11-19T11:00:00", "Weekly", false}}},
    {"an override given in UTC matches the zoned instance it replaces",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:s\nDTSTART;TZID=Europe/"
     "Berlin:20081105T100000\nRRULE:FREQ=DAILY;COUNT=2\nSUMMARY:Daily\n"
     "END:VEVENT\nBEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20081106T090000Z\nDTSTART:20081106T120000Z\n"
     "SUMMARY:Later\nEND:VEVENT\n",
     dayNumber(2008, 11, 6),
     dayNumber(2008, 11, 7),
     {{"2008-11-06T13:00:00", "2008-11-06T13:00:00", "Later", false}}},
    {"a Windows zone name in TZID uses the file's VTIMEZONE",
     "UTC",
     "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\nBEGIN:STANDARD\nDTSTART:16010101T000000\n"
     "TZOFFSETFROM:+0300\nTZOFFSETTO:+0300\nEND:STANDARD\nEND:VTIMEZONE\n"
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=W. Europe Standard Time:20080705T100000\nSUMMARY:File's "
     "rule\nEND:VEVENT\n",
     dayNumber(2008, 7, 5),
     dayNumber(2008, 7, 6),
     // The file defines the name as +03:00 all year, unlike the zone of
     // the same name in the system's database.
     {{"2008-07-05T07:00:00", "2008-07-05T07:00:00", "File's rule", false}}},
    {"a Windows zone with its real rules, summer and winter",
     "UTC",
     "VTIMEZONE\nBEGIN:VEVENT\nUID:1\nDTSTART;TZID=W. Europe Standard "
     "Time:20080705T100000\nRRULE:FREQ=MONTHLY;"
     "COUNT=6\nSUMMARY:Monthly\nEND:VEVENT\n",
     dayNumber(2008, 10, 1),
     dayNumber(2008, 12, 1),
     {{"2008-10-05T08:00:00", "2008-10-05T08:00:00", "Monthly", false},
      {"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Monthly", false}}},
    {"a Windows zone name without VTIMEZONE comes from the system's database",
     "UTC",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=W. Europe Standard "
     "Time:20080705T100000\nSUMMARY:Mapped\nEND:VEVENT\n",
     dayNumber(2008, 7, 5),
     dayNumber(2008, 7, 6),
     {{"2008-07-05T08:00:00", "2008-07-05T08:00:00", "Mapped", false}}},
    {"TZID from the system's database, UTC and floating times",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=America/New_York:20081105T090000\nSUMMARY:New York\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART:20081105T090000Z\nDTEND:20081105T093000Z\nSUMMARY:UTC\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:3\nDTSTART:20081105T090000\nSUMMARY:Floating\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:4\nDTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/Asia/Tokyo:20081105T230000\n"
     "SUMMARY:Tokyo\nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Floating", false},
      {"2008-11-05T10:00:00", "2008-11-05T10:30:00", "UTC", false},
      {"2008-11-05T15:00:00", "2008-11-05T15:00:00", "New York", false},
      {"2008-11-05T15:00:00", "2008-11-05T15:00:00", "Tokyo", false}}},
    {"BY rules: second Tuesday, last day, every other week on three days, yearly",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20080108T180000\nRRULE:FREQ=MONTHLY;BYDAY=2TU\nSUMMARY:Club\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART:20080131T170000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1\nSUMMARY:Report\nEND:"
     "VEVENT\n"
     "BEGIN:VEVENT\nUID:3\nDTSTART:20081103T070000\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;UNTIL="
     "20081119T"
     "070000\nSUMMARY:Gym\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:4\nDTSTART;VALUE=DATE:19901120\nRRULE:FREQ=YEARLY\nSUMMARY:Birthday\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T07:00:00", "2008-11-03T07:00:00", "Gym", false},
      {"2008-11-05T07:00:00", "2008-11-05T07:00:00", "Gym", false},
      {"2008-11-07T07:00:00", "2008-11-07T07:00:00", "Gym", false},
      {"2008-11-11T18:00:00", "2008-11-11T18:00:00", "Club", false},
      {"2008-11-17T07:00:00", "2008-11-17T07:00:00", "Gym", false},
      {"2008-11-19T07:00:00", "2008-11-19T07:00:00", "Gym", false},
      {"2008-11-20T00:00:00", "2008-11-21T00:00:00", "Birthday", true},
      {"2008-11-30T17:00:00", "2008-11-30T17:00:00", "Report", false}}},
    {"RDATE adds instances, a PERIOD with its own end; EXDATE in UTC removes a zoned one",
     "Europe/Berlin",
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20081103T100000\nDTEND;TZID=Europe/"
     "Berlin:20081103T110000\n"
     "RDATE;TZID=Europe/Berlin:20081110T100000,20081112T140000\nRDATE;VALUE=PERIOD:20081114T080000Z/"
     "20081114T1"
     "20000Z\nSUMMARY:Extra\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART;TZID=Europe/Berlin:20081118T100000\nRRULE:FREQ=DAILY;COUNT=3\n"
     "EXDATE:20081119T090000Z\nSUMMARY:Workshop\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T10:00:00", "2008-11-03T11:00:00", "Extra", false},
      {"2008-11-10T10:00:00", "2008-11-10T11:00:00", "Extra", false},
      {"2008-11-12T14:00:00", "2008-11-12T15:00:00", "Extra", false},
      {"2008-11-14T09:00:00", "2008-11-14T13:00:00", "Extra", false},
      {"2008-11-18T10:00:00", "2008-11-18T10:00:00", "Workshop", false},
      {"2008-11-20T10:00:00", "2008-11-20T10:00:00", "Workshop", false}}},
    {"a VTIMEZONE's changes govern where they reach; the system's database before and after them",
     "UTC",
     // Only the changes of 2018 to 2020, and summer time of 2019 begun a
     // week late, unlike the database's Europe/Berlin.
     "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\n"
     "BEGIN:DAYLIGHT\nDTSTART:20180325T020000\nRDATE:20190407T020000,20200329T020000\n"
     "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20181028T030000\nRDATE:20191027T030000,20201025T030000\n"
     "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n"
     "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\n"
     "BEGIN:DAYLIGHT\nDTSTART:20180325T020000\nRDATE:20190331T020000,20200329T020000\n"
     "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20181028T030000\nRDATE:20191027T030000,20201025T030000\n"
     "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n"
     "BEGIN:VTIMEZONE\nTZID:Unknown/Elsewhere\n"
     "BEGIN:DAYLIGHT\nDTSTART:20180325T020000\nRDATE:20190331T020000,20200329T020000\n"
     "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20181028T030000\nRDATE:20191027T030000,20201025T030000\n"
     "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n"
     "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=Europe/Berlin:20170715T100000\nRRULE:FREQ=YEARLY;COUNT=6\n"
     "SUMMARY:Summer\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART;TZID=Europe/Berlin:20190403T100000\nSUMMARY:Late spring\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:3\nDTSTART;TZID=W. Europe Standard Time:20220715T100000\nSUMMARY:Mapped\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:4\nDTSTART;TZID=Unknown/Elsewhere:20220715T100000\nSUMMARY:Last change\nEND:VEVENT\n",
     dayNumber(2017, 1, 1),
     dayNumber(2023, 1, 1),
     {{"2017-07-15T08:00:00", "2017-07-15T08:00:00", "Summer", false},
      {"2018-07-15T08:00:00", "2018-07-15T08:00:00", "Summer", false},
      {"2019-04-03T09:00:00", "2019-04-03T09:00:00", "Late spring", false},
      {"2019-07-15T08:00:00", "2019-07-15T08:00:00", "Summer", false},
      {"2020-07-15T08:00:00", "2020-07-15T08:00:00", "Summer", false},
      {"2021-07-15T08:00:00", "2021-07-15T08:00:00", "Summer", false},
      {"2022-07-15T08:00:00", "2022-07-15T08:00:00", "Summer", false},
      {"2022-07-15T08:00:00", "2022-07-15T08:00:00", "Mapped", false},
      // A name the database does not know keeps the file's last change.
      {"2022-07-15T09:00:00", "2022-07-15T09:00:00", "Last change", false}}},
};

// A body that starts with "VTIMEZONE" starts with kWindowsZone.
inline std::string bodyOf(const Case& c) {
    // Works on a copy, since the table is const and its literals are shared by whoever reads the
    // case. As a std::string it can also be searched and joined, which the bare pointer in the
    // case cannot.
    std::string body = c.body;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix, and a VTIMEZONE further on is left alone. A body that opens with BEGIN:VTIMEZONE
    // does not match either and keeps the zone it defines. The 10 is the nine letters of the
    // shorthand and its line feed; the two must change together. kWindowsZone ends with a line
    // feed of its own, so the BEGIN:VEVENT after it still starts a line.
    if (body.rfind("VTIMEZONE\n", 0) == 0) body = kWindowsZone + body.substr(10);
    // Without the shorthand this is the case's body unchanged, so the function can be applied to
    // every case alike. The text belongs to the caller and does not depend on the case afterwards.
    // It still has no VCALENDAR around it.
    return body;
}

} // namespace readingcases
