// Calendars as other programs write them: properties with empty or broken
// values, names the store does not know, lines that lost their fold. Each
// case is a small calendar (wrapped by storetest::calendarText, so that its
// first line is line 4 of the file "case.ics"), the device zone, a range,
// the occurrences it must give and the warnings of reading it.
#pragma once
#include <string>
#include <vector>

#include "store_session.h"

namespace exportedcases {

using storetest::dayNumber;
using storetest::Found;

// The rows of kCases fill this struct by position, so a new member belongs at the end with a
// default; put in the middle it would shift the values of every row. The two members with defaults
// come last, so that most rows can stop after their warnings. A row that needs reversedExpected
// must write out zone first, even if it is the default, as the row of versions alike but for their
// place does. The fast path test takes only name, body, zone and range from a row and compares the
// store's two ways of answering.
struct Case {
    // Says the rule the row holds the store to. Both tests that use the table walk through it in
    // one loop and pass this to SCOPED_TRACE, so it is what tells the reader of a failure which
    // row broke; keep it distinct from the others. It is not part of the calendar text and nothing
    // is compared with it. Like body it is a bare pointer, which works because the rows use string
    // literals and kMovedOn, and these live as long as the program; a pointer into a temporary
    // std::string would dangle.
    const char* name;
    // Only whole VEVENT and VTIMEZONE components, one after the other, with no VCALENDAR around
    // them and nothing between. reversed() in the test cuts the text after each END:VEVENT or
    // END:VTIMEZONE line and takes a piece for a zone only if it begins with BEGIN:VTIMEZONE, so
    // each closing line needs its newline, the last one too. Neighbouring literals are joined by
    // the compiler without a break: a line may run over two of them, and a newline left out would
    // glue two properties into one line.
    const char* body;
    // Day numbers of the object model, read as wall time in zone. With midnights at both ends,
    // 2008-11-05 to 2008-11-06 is 39757 to 39758 and asks about one day. readCase dereferences
    // what wallFromOleDate gives without a check, so both must be days it can convert. The range
    // is part of what a row tests: the series long over is asked about November 2008, almost ten
    // years after its rule ended in January 1999, where only its RDATE falls. The fast path test
    // also centres its further queries on the day of from.
    double from, to;
    // Start, end, subject and all-day flag of each occurrence, in the order the query returns
    // them, since the forward reading is compared unsorted. An event that is no override and has
    // no DTEND or DURATION ends where it starts if DTSTART is a date-time (09:00 to 09:00), and a
    // day later if it is a DATE (2008-11-05 to 2008-11-06). In the row of the series sent again,
    // COUNT=5 gives 3 to 7 November at 10:00; the 5th goes by EXDATE, the 4th moves to 12:00, and
    // four occurrences remain.
    std::vector<Found> expected;
    std::vector<std::string> warnings;
    // The range and the expected times are given in this zone; times with a zone of their own are
    // converted into it. An RDATE at 09:00 in New York on 2008-11-06 is 14:00 UTC and so expected
    // at 15:00 in Berlin. The row with the quoted TZID sets UTC instead: 09:00 at the file's
    // offset of +0100 must come out as 08:00. Under Berlin it would come out as 09:00, the same as
    // a time without a zone, and would not show that the file's VTIMEZONE was used.
    const char* zone = "Europe/Berlin";
    // Where only the order of the file tells versions apart, the other order
    // gives these.
    std::vector<Found> reversedExpected = {};
};

// A weekly series moved from its third instance on by ten days and five
// hours and shortened; its fifth instance overridden on its own.
const char kMovedOn[] =
    "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Europe/Berlin:20081103T090000\nDTEND;TZID=Europe/"
    "Berlin:20081103T100000\n"
    "RRULE:FREQ=WEEKLY;COUNT=6\nSUMMARY:Weekly\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20081117T090000\n"
    "DTSTART;TZID=Europe/Berlin:20081127T140000\nDTEND;TZID=Europe/Berlin:20081127T143000\n"
    "SUMMARY:Moved on\nEND:VEVENT\n"
    "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;TZID=Europe/Berlin:20081201T090000\n"
    "DTSTART;TZID=Europe/Berlin:20081201T170000\nSUMMARY:Once\nEND:VEVENT\n";

// In the rows on kMovedOn, COUNT=6 gives the Mondays from 3 November to 8 December at 09:00. The
// override for 17 November starts on the 27th at 14:00, ten days and five hours later, so 24
// November becomes 4 December and 8 December becomes the 18th, both at 14:00 for half an hour. 1
// December has its own override at 17:00, which keeps the series' hour. The second range starts on
// 2 December, after the 24 November its first hit came from, so a search by original start alone
// would miss it.
const Case kCases[] = {
    {"empty TEXT values are values: the event stays, an empty SUMMARY is an empty subject",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nLOCATION:\nDESCRIPTION:\nCATEGORIES:\nSUMMARY:Kept\n"
     "END:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART:20081105T100000\nSUMMARY:\nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Kept", false},
      {"2008-11-05T10:00:00", "2008-11-05T10:00:00", "", false}},
     {}},
    {"an empty value where one is needed drops that property alone; an empty RRULE leaves a single event",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nCLASS:\nRRULE:\nSUMMARY:Once\nTRANSP: \n"
     "END:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Once", false}},
     {"case.ics:7: ignoring CLASS: empty value", "case.ics:8: ignoring RRULE: empty value",
      "case.ics:10: ignoring TRANSP: empty value"}},
    {"X-LIC-ERROR left by another program and names the store does not know are passed over",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\n"
     "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:No value for LOCATION property. Removing entire "
     "property:\nSUBCALENDAR-NAME:\nX-EMPTY:\nsubcalendar-id:7\nSUMMARY:Seen\nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Seen", false}},
     {}},
    {"a line without a colon (a fold that lost its blank) and a broken parameter are dropped alone",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nDESCRIPTION:The first half of a long\n"
     "description that lost its fold\nSUMMARY;LANGUAGE:Meeting\nSUMMARY:Meeting\n"
     "LOCATION;ALTREP=\"cid:open:Room\nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Meeting", false}},
     {"case.ics:8: ignoring the line \"description that lost its fold\": no colon",
      "case.ics:9: ignoring SUMMARY: a parameter without \"=\"",
      "case.ics:11: ignoring LOCATION: a parameter value with an open quote"}},
    {"a broken RRULE drops the rule: the event stays a single appointment",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081103T090000\nRRULE:FREQ=WEEKLY;BYDAY=XX\nSUMMARY:Unknown day\n"
     "END:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART:20081104T090000\nRRULE:COUNT=3\nSUMMARY:No frequency\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:3\nDTSTART:20081105T090000\nRRULE:FREQ=DAILY;UNTIL=20081131\nSUMMARY:No such day\n"
     "END:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T09:00:00", "Unknown day", false},
      {"2008-11-04T09:00:00", "2008-11-04T09:00:00", "No frequency", false},
      {"2008-11-05T09:00:00", "2008-11-05T09:00:00", "No such day", false}},
     {"case.ics:7: ignoring RRULE: \"FREQ=WEEKLY;BYDAY=XX\" is not a rule",
      "case.ics:13: ignoring RRULE: no FREQ", "case.ics:19: ignoring RRULE: UNTIL is no such day or time"}},
    {"a broken DTEND, EXDATE or RDATE is dropped and the series kept; a VALARM is not read",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081103T090000\nDTEND:2008XX03T100000\n"
     "DTEND;TZID=Nowhere/Special:20081103T100000\nDURATION:PT30M\nRRULE:FREQ=DAILY;COUNT=3\n"
     "EXDATE:20081104T090000,tomorrow\nRDATE:20081110T090000/PT1H\nRDATE:20081111T090000/soon\n"
     "SUMMARY:Daily\nBEGIN:VALARM\nTRIGGER:\nthis is no line\nEND:VALARM\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T09:30:00", "Daily", false},
      {"2008-11-04T09:00:00", "2008-11-04T09:30:00", "Daily", false},
      {"2008-11-05T09:00:00", "2008-11-05T09:30:00", "Daily", false},
      {"2008-11-10T09:00:00", "2008-11-10T10:00:00", "Daily", false}},
     {"case.ics:7: ignoring DTEND: \"2008XX03T100000\" is not a date or a date-time",
      "case.ics:8: ignoring DTEND: unknown time zone \"Nowhere/Special\"",
      "case.ics:11: ignoring EXDATE: \"tomorrow\" is not a date or a date-time",
      "case.ics:13: ignoring RDATE: \"soon\" is not a date or a date-time"}},
    {"without a usable DTSTART the component is skipped, and says why once",
     "BEGIN:VEVENT\nUID:1\nDTSTART:\nLOCATION:\nCLASS:\nSUMMARY:Empty start\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART:20080231T090000\nSUMMARY:No such day\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:3\nDTSTART;VALUE=DATE:20081105\nSUMMARY:Kept\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-05T00:00:00", "2008-11-06T00:00:00", "Kept", true}},
     {"case.ics:4: skipping VEVENT: DTSTART: empty value",
      "case.ics:11: skipping VEVENT: DTSTART: \"20080231T090000\" is no such day or time"}},
    {"an override's empty SUMMARY is an empty subject; without SUMMARY it takes the series'",
     "BEGIN:VEVENT\nUID:s\nDTSTART:20081103T090000\nRRULE:FREQ=DAILY;COUNT=3\nSUMMARY:Series\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20081104T090000\nDTSTART:20081104T100000\nSUMMARY:\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20081105T090000\nDTSTART:20081105T110000\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T09:00:00", "Series", false},
      {"2008-11-04T10:00:00", "2008-11-04T10:00:00", "", false},
      {"2008-11-05T11:00:00", "2008-11-05T11:00:00", "Series", false}},
     {}},
    {"a series sent again with a higher SEQUENCE is the series: its EXDATE holds, the overrides are its own",
     "BEGIN:VEVENT\nUID:r\nSEQUENCE:1\nDTSTAMP:20081001T000000Z\nDTSTART:20081103T090000\n"
     "RRULE:FREQ=DAILY;COUNT=5\nSUMMARY:Old\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:r\nRECURRENCE-ID:20081104T100000\nDTSTART:20081104T120000\nSUMMARY:Moved\n"
     "END:VEVENT\n"
     "BEGIN:VEVENT\nUID:r\nSEQUENCE:2\nDTSTAMP:20080901T000000Z\nDTSTART:20081103T100000\n"
     "RRULE:FREQ=DAILY;COUNT=5\nEXDATE:20081105T100000\nSUMMARY:New\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T10:00:00", "2008-11-03T10:00:00", "New", false},
      {"2008-11-04T12:00:00", "2008-11-04T12:00:00", "Moved", false},
      {"2008-11-06T10:00:00", "2008-11-06T10:00:00", "New", false},
      {"2008-11-07T10:00:00", "2008-11-07T10:00:00", "New", false}},
     {}},
    {"of equal SEQUENCE the latest DTSTAMP or LAST-MODIFIED wins; an override given twice counts once",
     "BEGIN:VEVENT\nUID:a\nSEQUENCE:0\nDTSTAMP:20081002T000000Z\nDTSTART:20081105T090000\n"
     "SUMMARY:Later stamp\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:a\nDTSTAMP:20081001T000000Z\nLAST-MODIFIED:20081001T120000Z\n"
     "DTSTART:20081105T080000\nSUMMARY:Earlier stamp\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:b\nDTSTAMP:20081001T000000Z\nDTSTART:20081105T100000\nSUMMARY:First b\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:b\nDTSTAMP:20081001T000000Z\nLAST-MODIFIED:20081003T000000Z\n"
     "DTSTART:20081105T110000\nSUMMARY:Modified b\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:s\nDTSTART:20081104T090000\nRRULE:FREQ=DAILY;COUNT=3\nSUMMARY:Series\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20081105T090000\nSEQUENCE:1\nDTSTART:20081105T150000\n"
     "SUMMARY:Second move\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20081105T090000\nDTSTART:20081105T130000\nSUMMARY:First move\n"
     "END:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Later stamp", false},
      {"2008-11-05T11:00:00", "2008-11-05T11:00:00", "Modified b", false},
      {"2008-11-05T15:00:00", "2008-11-05T15:00:00", "Second move", false}},
     {}},
    {"versions alike but for their place: the last in the file wins",
     "BEGIN:VEVENT\nUID:t\nSEQUENCE:3\nDTSTART:20081105T090000\nSUMMARY:First\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:t\nSEQUENCE:3\nDTSTART:20081105T100000\nSUMMARY:Last\nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T10:00:00", "2008-11-05T10:00:00", "Last", false}},
     {},
     "Europe/Berlin",
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "First", false}}},
    {"a yearly rule with BYMONTHDAY and no month recurs in DTSTART's month only",
     "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:19901120\nRRULE:FREQ=YEARLY;BYMONTHDAY=20\nSUMMARY:Birthday\n"
     "END:VEVENT\n",
     dayNumber(2008, 9, 1),
     dayNumber(2009, 1, 1),
     {{"2008-11-20T00:00:00", "2008-11-21T00:00:00", "Birthday", true}},
     {}},
    {"RANGE=THISANDFUTURE moves and changes that instance and every later one; a later override still wins",
     kMovedOn,
     dayNumber(2008, 11, 1),
     dayNumber(2009, 1, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T10:00:00", "Weekly", false},
      {"2008-11-10T09:00:00", "2008-11-10T10:00:00", "Weekly", false},
      {"2008-11-27T14:00:00", "2008-11-27T14:30:00", "Moved on", false},
      {"2008-12-01T17:00:00", "2008-12-01T18:00:00", "Once", false},
      {"2008-12-04T14:00:00", "2008-12-04T14:30:00", "Moved on", false},
      {"2008-12-18T14:00:00", "2008-12-18T14:30:00", "Moved on", false}},
     {}},
    {"an instance moved into a month from before it is found by a question about that month alone",
     kMovedOn,
     dayNumber(2008, 12, 2),
     dayNumber(2008, 12, 31),
     {{"2008-12-04T14:00:00", "2008-12-04T14:30:00", "Moved on", false},
      {"2008-12-18T14:00:00", "2008-12-18T14:30:00", "Moved on", false}},
     {}},
    {"a DTEND before DTSTART: the occurrence begins at DTSTART and has no length",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081105T090000\nDTEND:20081105T080000\nSUMMARY:Backwards\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20081106\nDTEND;VALUE=DATE:20081105\nSUMMARY:Day before\n"
     "END:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 7),
     {{"2008-11-05T09:00:00", "2008-11-05T09:00:00", "Backwards", false},
      {"2008-11-06T00:00:00", "2008-11-06T00:00:00", "Day before", true}},
     {}},
    {"a second RRULE adds its instances: the set is the union, each once, and EXDATE removes from it",
     "BEGIN:VEVENT\nUID:1\nDTSTART:20081103T090000\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\n"
     "RRULE:FREQ=WEEKLY;BYDAY=TH,MO;UNTIL=20081113T235959\nEXDATE:20081110T090000\nSUMMARY:Two rules\n"
     "END:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T09:00:00", "Two rules", false},
      {"2008-11-06T09:00:00", "2008-11-06T09:00:00", "Two rules", false},
      {"2008-11-13T09:00:00", "2008-11-13T09:00:00", "Two rules", false},
      {"2008-11-17T09:00:00", "2008-11-17T09:00:00", "Two rules", false}},
     {}},
    {"a quoted TZID holding a colon and commas names the file's VTIMEZONE; parameters of every kind",
     "BEGIN:VTIMEZONE\nTZID:(UTC+01:00) Amsterdam, Berlin, Rome\nBEGIN:STANDARD\nDTSTART:16011028T030000\n"
     "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:16010325T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nTZOFFSETFROM:+0100\n"
     "TZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n"
     "BEGIN:VEVENT\nUID:040000008200E00074C5B7101A82E008\n"
     "DTSTART;TZID=\"(UTC+01:00) Amsterdam, Berlin, Rome\":20081105T090000\n"
     "DTEND;TZID=\"(UTC+01:00) Amsterdam, Berlin, Rome\":20081105T093000\n"
     "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=\"Novak, "
     "Ana\":mailto:ana@example.org\n"
     "DESCRIPTION;LANGUAGE=en-US:Agenda: see\\nthe wiki\nCLASS:PUBLIC\nPRIORITY:5\n"
     "X-MICROSOFT-CDO-BUSYSTATUS;X-FLAG=1:BUSY\nsummary;language=en-US:Weekly sync \nEND:VEVENT\n",
     dayNumber(2008, 11, 5),
     dayNumber(2008, 11, 6),
     {{"2008-11-05T08:00:00", "2008-11-05T08:30:00", "Weekly sync", false}},
     {},
     "UTC"},
    {"a series long over reaches the month through an RDATE in another zone",
     "BEGIN:VEVENT\nUID:r\nDTSTART;TZID=Europe/Berlin:19990105T233000\nDURATION:PT2H\n"
     "RRULE:FREQ=DAILY;UNTIL=19990110T000000Z\nRDATE;TZID=America/New_York:20081106T090000\n"
     "SUMMARY:Again\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-06T15:00:00", "2008-11-06T17:00:00", "Again", false}},
     {}},
    {"an EXDATE in another zone, or a DATE one, takes out a series' only instance in the month",
     "BEGIN:VEVENT\nUID:m\nDTSTART;TZID=Europe/Berlin:20080105T090000\nRRULE:FREQ=MONTHLY;COUNT=24\n"
     "EXDATE;TZID=America/New_York:20081105T030000\nSUMMARY:Monthly\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:d\nDTSTART:20070105T090000Z\nRRULE:FREQ=MONTHLY;BYMONTHDAY=5\n"
     "EXDATE;VALUE=DATE:20081105\nSUMMARY:Fifth\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:k\nDTSTART:20081106T090000Z\nSUMMARY:Kept\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-06T10:00:00", "2008-11-06T10:00:00", "Kept", false}},
     {}},
    {"an override given before its series moves its instance and takes the series' subject and length",
     "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;TZID=Europe/Berlin:20081110T090000\n"
     "DTSTART;TZID=Europe/Berlin:20081111T170000\nEND:VEVENT\n"
     "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Europe/Berlin:20081103T090000\nDURATION:PT1H\n"
     "RRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Weekly\nEND:VEVENT\n",
     dayNumber(2008, 11, 1),
     dayNumber(2008, 12, 1),
     {{"2008-11-03T09:00:00", "2008-11-03T10:00:00", "Weekly", false},
      {"2008-11-11T17:00:00", "2008-11-11T18:00:00", "Weekly", false},
      {"2008-11-17T09:00:00", "2008-11-17T10:00:00", "Weekly", false}},
     {}},
};

} // namespace exportedcases
