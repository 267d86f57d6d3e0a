// Recurrence rules expanded in DTSTART's wall clock. Each case is a rule's
// text, its DTSTART, and the instances worked out by hand: the
// published answers of RFC 5545's examples (their New York times are wall
// times here), and cases of our own for each rule part. A case may start
// the expansion later (seek), and may require the series to end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "store/recurrence/calendar_days.h"
#include "store/recurrence/rule_expander.h"

namespace {

// Runs the store's rule reader and expander on text and compares text with text. A case goes from
// expectCases to expand, which reads the rule, turns DTSTART into seconds with wallOf, seeks if
// asked, and pulls instances one at a time, writing each back with textOf. No time zone enters at
// any point, so an hour is the same hour throughout. Each case gets its own expander, so nothing
// carries over between cases. Two tests work differently: one checks the stepping of dates against
// day numbers, and one also checks which rule texts are refused and with what problem.
struct Case {
    // The value alone, without the RRULE: in front. It is also printed when the case fails, so it
    // should be enough to find the entry.
    const char* rule;
    // Its form decides how the whole case is read: eight digits make a DATE series, and then the
    // expected instances must be eight digits too, because textOf leaves the time out.
    const char* start; // iCalendar DATE or floating DATE-TIME
    // The first instances from the beginning of the expansion, in order, not necessarily all of
    // them. An empty list says something only together with ends: without it expand would ask for
    // nothing and find nothing.
    std::vector<const char*> expected;
    // Leave it false for a rule that goes on, and also where the list stops before the rule does,
    // as with the daily instances of January that run to UNTIL in 2000 while only three are
    // listed.
    bool ends = false;          // nothing may follow the expected instances
    // Written like start. An instance exactly at this time is still given: the series of seconds
    // sought from 20260201T000000 begins with that very second. As initializers go by position,
    // ends must be spelled out before it even when false.
    const char* from = nullptr; // where the expansion begins, if not at DTSTART
};

// Wall times as seconds since 1970-01-01, through the standard library
// rather than the store's own calendar code.
int64_t wallOf(const char* text) {
    // The digits are taken as they stand, with no zone applied. A DATE leaves hour, minute and
    // second at zero, so it becomes the midnight that begins the day. The text has to be well
    // formed, since nothing here checks the result.
    const icaltimetype time = icaltime_from_string(text);
    using namespace std::chrono;
    // Only the first operand needs the chrono type: starting with a year fixes the order as year,
    // month, day, and the plain ints after it are converted. The change to sys_days does the
    // counting of leap years.
    const sys_days day{year(time.year) / time.month / time.day};
    // The factor is 64 bits wide so that the product is too; seconds since 1970 outgrow 32 bits in
    // 2038. For 20240101T090000 the day count is 19723, which gives 1704067200, and nine hours
    // more make 1704099600.
    return day.time_since_epoch().count() * int64_t(86400) + time.hour * 3600 + time.minute * 60 +
           time.second;
}

// The way back from wallOf. Comparing texts rather than numbers lets a failed case show dates that
// can be read. For a DATE series the time of day is dropped.
std::string textOf(int64_t wall, bool dateOnly) {
    using namespace std::chrono;
    // Rounds down rather than towards zero, so that times before 1970 fall on the right day. One
    // second before 1970 gives -((1 + 86399) / 86400) = -1, which is 31 December 1969; plain
    // division would give 0, the day after. Exactly -86400 also gives -1, as it should.
    const int64_t days = wall >= 0 ? wall / 86400 : -((-wall + 86399) / 86400);
    // Because the day was rounded down, this lies between 0 and 86399 for negative times too: for
    // -1 it is -1 + 86400 = 86399, or 23:59:59.
    const int64_t second = wall - days * 86400;
    // The local variable days hides the chrono type of that name, so the type has to be written in
    // full despite the using directive.
    const year_month_day date{sys_days{std::chrono::days(days)}};
    char text[32];
    // Fixed widths with leading zeros give the same shape as the hand-written texts, so March is
    // 03 and string equality is date equality. The month and day of chrono convert to unsigned and
    // the year to int, hence the casts and the mixed formats.
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    // Copied out before the buffer is used again for the time.
    std::string result = text;
    // Without this a DATE series would come out with T000000 at the end and match none of its
    // eight-digit expectations.
    if (!dateOnly) {
        // Hours, minutes and seconds of the day: 52200 gives 52200 / 3600 = 14, then 870 % 60 =
        // 30, then 0, so T143000.
        std::snprintf(text, sizeof text, "T%02d%02d%02d", int(second / 3600), int(second / 60 % 60),
                      int(second % 60));
        result += text;
    }
    return result;
}

// Gives at most as many instances as the case can judge, so a rule without end is no trouble. A
// rule that cannot be read comes back as one line of text instead of instances, which makes the
// ordinary comparison fail and show why.
std::vector<std::string> expand(const Case& c) {
    // Taken from DTSTART alone and used twice, by the expander and by textOf, so that both treat
    // the series in the same way.
    const bool dateOnly = icaltime_from_string(c.start).is_date;
    pim::recurrence::RuleProblem problem;
    // An empty optional means the text was refused, and only then is the problem looked at.
    const std::optional<pim::recurrence::RecurrenceRule> rule =
        pim::recurrence::readRecurrenceRule(c.rule, &problem);
    // No instance can look like this, and a list of one entry also differs from an empty
    // expectation, so a refused rule fails its case whatever was expected. The number is the value
    // of the RuleProblem.
    if (!rule) return {"not read: " + std::to_string(int(problem))};
    // DTSTART goes in as wall seconds with no zone beside it, so what next gives back is wall
    // seconds as well and can go straight to textOf.
    pim::recurrence::RuleExpander expander(*rule, wallOf(c.start), dateOnly);
    // Comes before the first call of next. COUNT still runs from DTSTART: every third day from 1
    // January, ten times, sought from 20 January, gives the 22nd, 25th and 28th, which are the
    // eighth, ninth and tenth instances, and then stops.
    if (c.from) expander.seek(wallOf(c.from));
    std::vector<std::string> found;
    // One more than expected when the series must end. If the expander does give another, the list
    // found is longer than the expected one and the comparison fails with the surplus instance in
    // view.
    const size_t wanted = c.expected.size() + (c.ends ? 1 : 0);
    int64_t wall = 0;
    // The size is tested first, so next is not called once there are enough instances; that is
    // what stops a rule with neither COUNT nor UNTIL. If next returns false earlier, the list
    // stays short and shows how far the series got.
    while (found.size() < wanted && expander.next(wall))
        found.push_back(textOf(wall, dateOnly));
    // Holds wanted entries at most. With ends set, a list exactly as long as the expected one
    // means that next reported the end.
    return found;
}

// Goes through the whole table whatever fails, so one run shows every case that is wrong.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Turned into strings so that the vectors compare by content; as they stand in the case,
        // the elements are pointers, and equality would ask whether they are the same address.
        const std::vector<std::string> expected(c.expected.begin(), c.expected.end());
        // The message rebuilds the whole case in words, with the seek and the required end only
        // where the case has them, since all cases report from this same line.
        EXPECT_EQ(expand(c), expected) << c.rule << " from DTSTART " << c.start << (c.from ? " seeking " : "")
                                       << (c.from ? c.from : "") << (c.ends ? ", then nothing" : "");
    }
}

// Long series are checked in part: the daily rule until 24 December is sought from the 22nd and
// must give the 22nd and 23rd and then end, because UNTIL is midnight and the instance of the 24th
// would be at 09:00.
TEST(RecurrenceRule, Rfc5545Examples) {
    // The pair that differs only in WKST shows why the start of the week matters. DTSTART is
    // Tuesday 5 August 1997. With weeks from Monday, Sunday the 10th is in the same week, and two
    // weeks later come the 19th and the 24th. With weeks from Sunday, that week is the 3rd to the
    // 9th, whose Sunday is before DTSTART, so the next are the 17th and 19th, then the 31st.
    expectCases({
        {"FREQ=DAILY;COUNT=10",
         "19970902T090000",
         {"19970902T090000", "19970903T090000", "19970904T090000", "19970905T090000", "19970906T090000",
          "19970907T090000", "19970908T090000", "19970909T090000", "19970910T090000", "19970911T090000"},
         true},
        {"FREQ=DAILY;UNTIL=19971224T000000Z",
         "19970902T090000",
         {"19971222T090000", "19971223T090000"},
         true,
         "19971222T000000"},
        {"FREQ=DAILY;INTERVAL=2",
         "19970902T090000",
         {"19970902T090000", "19970904T090000", "19970906T090000", "19970908T090000"}},
        {"FREQ=DAILY;INTERVAL=10;COUNT=5",
         "19970902T090000",
         {"19970902T090000", "19970912T090000", "19970922T090000", "19971002T090000", "19971012T090000"},
         true},
        {"FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA",
         "19980101T090000",
         {"19980101T090000", "19980102T090000", "19980103T090000"}},
        {"FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA",
         "19980101T090000",
         {"19990130T090000", "19990131T090000", "20000101T090000"},
         false,
         "19990130T000000"},
        {"FREQ=DAILY;UNTIL=20000131T140000Z;BYMONTH=1",
         "19980101T090000",
         {"20000130T090000", "20000131T090000"},
         true,
         "20000130T000000"},
        {"FREQ=WEEKLY;COUNT=10",
         "19970902T090000",
         {"19970902T090000", "19970909T090000", "19970916T090000", "19970923T090000", "19970930T090000",
          "19971007T090000", "19971014T090000", "19971021T090000", "19971028T090000", "19971104T090000"},
         true},
        {"FREQ=WEEKLY;UNTIL=19971224T000000Z",
         "19970902T090000",
         {"19971209T090000", "19971216T090000", "19971223T090000"},
         true,
         "19971203T000000"},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=SU",
         "19970902T090000",
         {"19970902T090000", "19970916T090000", "19970930T090000", "19971014T090000", "19971028T090000",
          "19971111T090000", "19971125T090000", "19971209T090000", "19971223T090000", "19980106T090000",
          "19980120T090000", "19980203T090000"}},
        {"FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH",
         "19970902T090000",
         {"19970902T090000", "19970904T090000", "19970909T090000", "19970911T090000", "19970916T090000",
          "19970918T090000", "19970923T090000", "19970925T090000", "19970930T090000", "19971002T090000"},
         true},
        {"FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000Z;WKST=SU;BYDAY=MO,WE,FR",
         "19970901T090000",
         {"19970901T090000", "19970903T090000", "19970905T090000", "19970915T090000", "19970917T090000",
          "19970919T090000", "19970929T090000", "19971001T090000", "19971003T090000", "19971013T090000",
          "19971015T090000", "19971017T090000", "19971027T090000", "19971029T090000", "19971031T090000",
          "19971110T090000", "19971112T090000", "19971114T090000", "19971124T090000", "19971126T090000",
          "19971128T090000", "19971208T090000", "19971210T090000", "19971212T090000", "19971222T090000"},
         true},
        {"FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH",
         "19970902T090000",
         {"19970902T090000", "19970904T090000", "19970916T090000", "19970918T090000", "19970930T090000",
          "19971002T090000", "19971014T090000", "19971016T090000"},
         true},
        {"FREQ=MONTHLY;COUNT=10;BYDAY=1FR",
         "19970905T090000",
         {"19970905T090000", "19971003T090000", "19971107T090000", "19971205T090000", "19980102T090000",
          "19980206T090000", "19980306T090000", "19980403T090000", "19980501T090000", "19980605T090000"},
         true},
        {"FREQ=MONTHLY;UNTIL=19971224T000000Z;BYDAY=1FR",
         "19970905T090000",
         {"19970905T090000", "19971003T090000", "19971107T090000", "19971205T090000"},
         true},
        {"FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU",
         "19970907T090000",
         {"19970907T090000", "19970928T090000", "19971102T090000", "19971130T090000", "19980104T090000",
          "19980125T090000", "19980301T090000", "19980329T090000", "19980503T090000", "19980531T090000"},
         true},
        {"FREQ=MONTHLY;COUNT=6;BYDAY=-2MO",
         "19970922T090000",
         {"19970922T090000", "19971020T090000", "19971117T090000", "19971222T090000", "19980119T090000",
          "19980216T090000"},
         true},
        {"FREQ=MONTHLY;BYMONTHDAY=-3",
         "19970928T090000",
         {"19970928T090000", "19971029T090000", "19971128T090000", "19971229T090000", "19980129T090000",
          "19980226T090000"}},
        {"FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15",
         "19970902T090000",
         {"19970902T090000", "19970915T090000", "19971002T090000", "19971015T090000", "19971102T090000",
          "19971115T090000", "19971202T090000", "19971215T090000", "19980102T090000", "19980115T090000"},
         true},
        {"FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1",
         "19970930T090000",
         {"19970930T090000", "19971001T090000", "19971031T090000", "19971101T090000", "19971130T090000",
          "19971201T090000", "19971231T090000", "19980101T090000", "19980131T090000", "19980201T090000"},
         true},
        {"FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15",
         "19970910T090000",
         {"19970910T090000", "19970911T090000", "19970912T090000", "19970913T090000", "19970914T090000",
          "19970915T090000", "19990310T090000", "19990311T090000", "19990312T090000", "19990313T090000"},
         true},
        {"FREQ=MONTHLY;INTERVAL=2;BYDAY=TU",
         "19970902T090000",
         {"19970902T090000", "19970909T090000", "19970916T090000", "19970923T090000", "19970930T090000",
          "19971104T090000", "19971111T090000", "19971118T090000", "19971125T090000", "19980106T090000",
          "19980113T090000", "19980120T090000", "19980127T090000", "19980303T090000"}},
        {"FREQ=YEARLY;COUNT=10;BYMONTH=6,7",
         "19970610T090000",
         {"19970610T090000", "19970710T090000", "19980610T090000", "19980710T090000", "19990610T090000",
          "19990710T090000", "20000610T090000", "20000710T090000", "20010610T090000", "20010710T090000"},
         true},
        {"FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3",
         "19970310T090000",
         {"19970310T090000", "19990110T090000", "19990210T090000", "19990310T090000", "20010110T090000",
          "20010210T090000", "20010310T090000", "20030110T090000", "20030210T090000", "20030310T090000"},
         true},
        {"FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200",
         "19970101T090000",
         {"19970101T090000", "19970410T090000", "19970719T090000", "20000101T090000", "20000409T090000",
          "20000718T090000", "20030101T090000", "20030410T090000", "20030719T090000", "20060101T090000"},
         true},
        {"FREQ=YEARLY;BYDAY=20MO",
         "19970519T090000",
         {"19970519T090000", "19980518T090000", "19990517T090000"}},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO",
         "19970512T090000",
         {"19970512T090000", "19980511T090000", "19990517T090000"}},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=TH",
         "19970313T090000",
         {"19970313T090000", "19970320T090000", "19970327T090000", "19980305T090000", "19980312T090000",
          "19980319T090000", "19980326T090000", "19990304T090000", "19990311T090000", "19990318T090000",
          "19990325T090000"}},
        {"FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8",
         "19970605T090000",
         {"19970605T090000", "19970612T090000", "19970619T090000", "19970626T090000", "19970703T090000",
          "19970710T090000", "19970717T090000", "19970724T090000", "19970731T090000", "19970807T090000",
          "19970814T090000", "19970821T090000", "19970828T090000", "19980604T090000"}},
        // DTSTART is always the first instance; the example removes it with
        // an EXDATE, which is not the rule's business.
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
         "19970902T090000",
         {"19970902T090000", "19980213T090000", "19980313T090000", "19981113T090000", "19990813T090000",
          "20001013T090000"}},
        {"FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13",
         "19970913T090000",
         {"19970913T090000", "19971011T090000", "19971108T090000", "19971213T090000", "19980110T090000",
          "19980207T090000", "19980307T090000", "19980411T090000", "19980509T090000", "19980613T090000"}},
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
         "19961105T090000",
         {"19961105T090000", "20001107T090000", "20041102T090000"}},
        {"FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3",
         "19970904T090000",
         {"19970904T090000", "19971007T090000", "19971106T090000"},
         true},
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2",
         "19970929T090000",
         {"19970929T090000", "19971030T090000", "19971127T090000", "19971230T090000", "19980129T090000",
          "19980226T090000", "19980330T090000"}},
        {"FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000Z",
         "19970902T090000",
         {"19970902T090000", "19970902T120000", "19970902T150000"},
         true},
        {"FREQ=MINUTELY;INTERVAL=15;COUNT=6",
         "19970902T090000",
         {"19970902T090000", "19970902T091500", "19970902T093000", "19970902T094500", "19970902T100000",
          "19970902T101500"},
         true},
        {"FREQ=MINUTELY;INTERVAL=90;COUNT=4",
         "19970902T090000",
         {"19970902T090000", "19970902T103000", "19970902T120000", "19970902T133000"},
         true},
        {"FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,20,40",
         "19970902T090000",
         {"19970902T160000", "19970902T162000", "19970902T164000", "19970903T090000", "19970903T092000"},
         false,
         "19970902T155959"},
        {"FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16",
         "19970902T090000",
         {"19970902T160000", "19970902T162000", "19970902T164000", "19970903T090000", "19970903T092000"},
         false,
         "19970902T155959"},
        {"FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO",
         "19970805T090000",
         {"19970805T090000", "19970810T090000", "19970819T090000", "19970824T090000"},
         true},
        {"FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU",
         "19970805T090000",
         {"19970805T090000", "19970817T090000", "19970819T090000", "19970831T090000"},
         true},
        {"FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5",
         "20070115T090000",
         {"20070115T090000", "20070130T090000", "20070215T090000", "20070315T090000", "20070330T090000"},
         true},
        {"FREQ=YEARLY;INTERVAL=2;BYMONTH=1;BYDAY=SU;BYHOUR=8,9;BYMINUTE=30",
         "19970105T083000",
         {"19970105T083000", "19970105T093000", "19970112T083000", "19970112T093000", "19970119T083000"}},
    });
}

// Each rule part on its own, and the cases where libical 3.0 goes wrong.
TEST(RecurrenceRule, EachRulePart) {
    // Some answers need arithmetic. Every 7 hours from 03:05, limited to the hours 3 and 6, first
    // fits again after 21 steps: 147 hours are 6 days and 3 hours, so 06:05 on 7 January. Day -306
    // of 2023 is 365 - 305 = 60, which is 1 March, and in 2024 it is 61, again 1 March. Every 36
    // hours from a DATE falls at hours 0, 36, 72 and 108, so on 1, 2, 4 and 5 January.
    expectCases({
        // COUNT counts DTSTART also when the rule does not produce it.
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=5",
         "19970902T090000",
         {"19970902T090000", "19980213T090000", "19980313T090000", "19981113T090000", "19990813T090000"},
         true},
        {"FREQ=WEEKLY;BYDAY=TU,TH;COUNT=3",
         "20240101T090000",
         {"20240101T090000", "20240102T090000", "20240104T090000"},
         true},
        {"FREQ=DAILY;COUNT=1", "20240101T090000", {"20240101T090000"}, true},
        // BYSECOND, unordered; SECONDLY limits by it.
        {"FREQ=SECONDLY;BYSECOND=5,4;COUNT=5",
         "20240229T140104",
         {"20240229T140104", "20240229T140105", "20240229T140204", "20240229T140205", "20240229T140304"},
         true},
        {"FREQ=SECONDLY;INTERVAL=20;BYMINUTE=1",
         "20240101T000000",
         {"20240101T000000", "20240101T000100", "20240101T000120", "20240101T000140", "20240101T010100"}},
        // BYMINUTE and BYHOUR limit below a day and expand above.
        {"FREQ=MINUTELY;INTERVAL=25;BYHOUR=1",
         "20240101T000500",
         {"20240101T000500", "20240101T012000", "20240101T014500", "20240102T010500", "20240102T013000"}},
        {"FREQ=HOURLY;BYHOUR=3,6;INTERVAL=7;COUNT=2",
         "20250101T030500",
         {"20250101T030500", "20250107T060500"},
         true},
        {"FREQ=HOURLY;BYMINUTE=30,0;BYSECOND=15",
         "20240101T230015",
         {"20240101T230015", "20240101T233015", "20240102T000015"}},
        {"FREQ=DAILY;BYHOUR=18,9;BYMINUTE=45",
         "20240101T094500",
         {"20240101T094500", "20240101T184500", "20240102T094500", "20240102T184500"}},
        // Months without the day are skipped, not moved.
        {"FREQ=MONTHLY",
         "20240131T120000",
         {"20240131T120000", "20240331T120000", "20240531T120000", "20240731T120000"}},
        {"FREQ=YEARLY", "20240229", {"20240229", "20280229", "20320229"}},
        // BYMONTHDAY from the end, and at a daily frequency (a limit).
        {"FREQ=DAILY;BYMONTHDAY=-1,-2;COUNT=5",
         "20241030",
         {"20241030", "20241031", "20241129", "20241130", "20241230"},
         true},
        {"FREQ=MONTHLY;BYMONTHDAY=-31",
         "20240101",
         {"20240101", "20240301", "20240501", "20240701", "20240801", "20241001", "20241201"}},
        {"FREQ=MONTHLY;BYMONTHDAY=30;BYMONTH=2", "20240130", {"20240130"}, true},
        // Yearly days of the month with no month given: DTSTART's month.
        {"FREQ=YEARLY;BYMONTHDAY=13", "20080613", {"20080613", "20090613", "20100613"}},
        {"FREQ=YEARLY;BYMONTHDAY=15,1",
         "20080601T090000",
         {"20080601T090000", "20080615T090000", "20090601T090000", "20090615T090000"}},
        {"FREQ=YEARLY;BYMONTHDAY=-1", "20080229", {"20080229", "20090228", "20100228"}},
        {"FREQ=YEARLY;BYMONTHDAY=13;BYDAY=FR", "20080613T090000", {"20080613T090000", "20140613T090000"}},
        // BYYEARDAY from either end, counted in the day's own year.
        {"FREQ=YEARLY;BYYEARDAY=-1,-306",
         "20230301T080000",
         {"20230301T080000", "20231231T080000", "20240301T080000", "20241231T080000"}},
        {"FREQ=YEARLY;BYYEARDAY=366", "20201231", {"20201231", "20241231", "20281231"}},
        // BYWEEKNO: week 1 may begin in December, week 53 only in some years,
        // and WKST decides where weeks begin.
        {"FREQ=YEARLY;BYWEEKNO=1,2;UNTIL=20170101T000000Z",
         "20130108T000000",
         {"20130108T000000", "20131231T000000", "20140107T000000", "20141230T000000", "20150106T000000",
          "20160105T000000", "20160112T000000"},
         true},
        {"FREQ=YEARLY;BYWEEKNO=1,2;UNTIL=20170101T000000Z",
         "20130108T000000",
         {"20141230T000000", "20150106T000000", "20160105T000000", "20160112T000000"},
         true,
         "20141201T000000"},
        {"FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO", "20151228", {"20151228", "20201228", "20261228"}},
        {"FREQ=YEARLY;BYWEEKNO=-1;BYDAY=SU;WKST=MO", "20240101", {"20240101", "20241229", "20251228"}},
        {"FREQ=YEARLY;BYWEEKNO=-1;BYDAY=SU;WKST=SU", "20240101", {"20240101", "20241222", "20251228"}},
        // BYDAY ordinals count in the month, in the year, or in BYMONTH's
        // months; a repeated day counts once.
        {"FREQ=MONTHLY;BYDAY=5FR;COUNT=4",
         "20240101",
         {"20240101", "20240329", "20240531", "20240830"},
         true},
        {"FREQ=YEARLY;BYDAY=1MO,-1FR", "20240101", {"20240101", "20241227", "20250106", "20251226"}},
        {"FREQ=YEARLY;BYMONTH=2;BYDAY=-1MO,2WE",
         "20240214",
         {"20240214", "20240226", "20250212", "20250224"}},
        {"FREQ=WEEKLY;COUNT=3;BYDAY=SU,TH,TH",
         "20111120T100000",
         {"20111120T100000", "20111124T100000", "20111127T100000"},
         true},
        {"FREQ=MONTHLY;BYMONTHDAY=15,1,15;COUNT=3", "20240101", {"20240101", "20240115", "20240201"}, true},
        // BYSETPOS at every frequency, within each period's set.
        {"FREQ=YEARLY;BYDAY=MO;BYSETPOS=1,-1", "20240101", {"20240101", "20241230", "20250106", "20251229"}},
        {"FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=-1;COUNT=3",
         "20240105T100000",
         {"20240105T100000", "20240112T100000", "20240119T100000"},
         true},
        {"FREQ=DAILY;BYHOUR=18,9,12;BYSETPOS=2;COUNT=3",
         "20240101T120000",
         {"20240101T120000", "20240102T120000", "20240103T120000"},
         true},
        {"FREQ=DAILY;BYHOUR=18,9,12;BYSETPOS=-1;COUNT=3",
         "20240101T090000",
         {"20240101T090000", "20240101T180000", "20240102T180000"},
         true},
        {"FREQ=HOURLY;BYMINUTE=0,10,20,30,40,50;BYSETPOS=-2,3;INTERVAL=2;COUNT=5",
         "20241023T154000",
         {"20241023T154000", "20241023T172000", "20241023T174000", "20241023T192000", "20241023T194000"},
         true},
        {"FREQ=MINUTELY;INTERVAL=2;BYSECOND=0,15,30,45;BYSETPOS=-1;COUNT=3",
         "20240101T100045",
         {"20240101T100045", "20240101T100245", "20240101T100445"},
         true},
        {"FREQ=SECONDLY;INTERVAL=30;BYSETPOS=1;COUNT=3",
         "20240101T100000",
         {"20240101T100000", "20240101T100030", "20240101T100100"},
         true},
        {"FREQ=SECONDLY;BYSETPOS=2", "20240101T100000", {"20240101T100000"}, true},
        // A DATE start: time parts do not apply, and a frequency below a day
        // gives each day once.
        {"FREQ=DAILY;BYMINUTE=1,2,3,4;INTERVAL=2;COUNT=3",
         "20241018",
         {"20241018", "20241020", "20241022"},
         true},
        {"FREQ=HOURLY;INTERVAL=36", "20240101", {"20240101", "20240102", "20240104", "20240105"}},
        // UNTIL is inclusive; a DATE UNTIL takes in its whole day.
        {"FREQ=DAILY;UNTIL=20081107",
         "20081105T090000",
         {"20081105T090000", "20081106T090000", "20081107T090000"},
         true},
        {"FREQ=DAILY;UNTIL=20081107T090000",
         "20081105T090000",
         {"20081105T090000", "20081106T090000", "20081107T090000"},
         true},
    });
}

// Stepping a date from day to day gives what working each date out from its
// day number gives, across month ends, leap days and leap centuries.
TEST(RecurrenceRule, StepsFromDayToDayAsTheCalendarCounts) {
    // Wide enough to hold a whole cycle of 400 years and both kinds of century: 1600, 2000 and
    // 2400 have a 29 February, while 1700, 1800, 1900, 2100, 2200 and 2300 do not. It starts and
    // ends a little outside, so the first and last leap centuries are crossed completely.
    const int64_t first = pim::daysFromCivil(1599, 12, 1), last = pim::daysFromCivil(2401, 3, 1);
    // The only date taken from a day number for the stepping side; from here on it moves by
    // dayAfter alone.
    pim::CivilDate date = pim::civilFromDays(first);
    // The date always belongs to day, and the check is on the day after it. Stopping before last
    // therefore still checks last itself, 1 March 2401.
    for (int64_t day = first; day < last; ++day) {
        // Two separate routes to the same date: one from the date before, the other from the day
        // number with no knowledge of the step.
        const pim::CivilDate next = pim::recurrence::dayAfter(date), expected = pim::civilFromDays(day + 1);
        // Stops at the first difference, because the wrong date would be carried into the
        // following steps and bury the one that went wrong. The message names the date stepped
        // from.
        ASSERT_TRUE(next.year == expected.year && next.month == expected.month && next.day == expected.day)
            << "after " << date.year << "-" << date.month << "-" << date.day;
        // Carries on from the stepped date, not the expected one, so the chain of steps is what is
        // tested.
        date = next;
    }
}

// Beginning at a later time gives the same instances as stepping there,
// with COUNT counted from DTSTART.
TEST(RecurrenceRule, BeginningNearTheRange) {
    // The places reached are worked out from DTSTART. From 1 January 2000 to 1 February 2026 are
    // 9528 days, or 13720320 minutes; that is 5 more than a multiple of 7, so the next instance
    // comes 2 minutes later, at 00:02. For hours on Mondays with COUNT=30, 1 January uses up 24
    // and 8 January the last 6, so a start at 03:00 leaves 03:00, 04:00 and 05:00. Instances two
    // seconds apart from an even second never meet second 5.
    expectCases({
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
         "19900325T020000",
         {"20260329T020000", "20270328T020000", "20280326T020000"},
         false,
         "20260101T000000"},
        {"FREQ=DAILY;INTERVAL=3;COUNT=10",
         "20240101",
         {"20240122", "20240125", "20240128"},
         true,
         "20240120"},
        {"FREQ=WEEKLY;BYDAY=TU,TH;COUNT=6",
         "20240101T090000",
         {"20240111T090000", "20240116T090000"},
         true,
         "20240110T000000"},
        {"FREQ=HOURLY;BYDAY=MO;COUNT=30",
         "20240101T000000",
         {"20240108T030000", "20240108T040000", "20240108T050000"},
         true,
         "20240108T030000"},
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=5", "19970902T090000", {}, true, "19990814T000000"},
        // A billion seconds from 2000: 11574 days, 1 hour, 46 minutes and
        // 39 seconds after the first.
        {"FREQ=SECONDLY;COUNT=1000000000",
         "20000101T000000",
         {"20260201T000000", "20260201T000001"},
         false,
         "20260201T000000"},
        {"FREQ=SECONDLY;COUNT=1000000000",
         "20000101T000000",
         {"20310909T014638", "20310909T014639"},
         true,
         "20310909T014638"},
        {"FREQ=MINUTELY;INTERVAL=7",
         "20000101T000000",
         {"20260201T000200", "20260201T000900"},
         false,
         "20260201T000000"},
        // A rule with no instance after DTSTART ends instead of searching on.
        {"FREQ=SECONDLY;INTERVAL=2;BYSECOND=5", "20240101T000000", {}, true, "20240101T000001"},
        {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", "20240101T000000", {}, true, "20240102T000000"},
    });
}

} // namespace

namespace {

// The rule's text as the store reads it: each kind of fault is refused with
// its problem, and what RFC 5545 leaves to the reader (case, order, a
// trailing ';', repeated values) reads as the plain rule would.
TEST(RecurrenceRule, ReadingTheText) {
    using pim::recurrence::RuleProblem;
    // Three problems are told apart. NoFrequency means there is no FREQ at all, as in an empty
    // text. NoSuchUntil means UNTIL has the right shape but names a day that does not exist, such
    // as month 13 or 29 February 2009. Everything else is Malformed, including an UNTIL written
    // with hyphens, a part given twice, COUNT together with UNTIL, a value left empty and numbers
    // out of range. No entry expects None.
    const std::pair<const char*, RuleProblem> refused[] = {
        {"", RuleProblem::NoFrequency},
        {"COUNT=3", RuleProblem::NoFrequency},
        {"FREQ=FORTNIGHTLY", RuleProblem::Malformed},
        {"FREQ=DAILY;FREQ=WEEKLY", RuleProblem::Malformed},
        {"FREQ=DAILY;COUNT", RuleProblem::Malformed},
        {"FREQ=DAILY;COUNT=", RuleProblem::Malformed},
        {"FREQ=DAILY;COUNT=0", RuleProblem::Malformed},
        {"FREQ=DAILY;COUNT=-2", RuleProblem::Malformed},
        {"FREQ=DAILY;INTERVAL=0", RuleProblem::Malformed},
        {"FREQ=DAILY;SOMETIMES=1", RuleProblem::Malformed},
        {"FREQ=DAILY;COUNT=3;UNTIL=20081105", RuleProblem::Malformed},
        {"FREQ=DAILY;UNTIL=2008-11-05", RuleProblem::Malformed},
        {"FREQ=DAILY;UNTIL=20081305", RuleProblem::NoSuchUntil},
        {"FREQ=DAILY;UNTIL=20090229T100000Z", RuleProblem::NoSuchUntil},
        {"FREQ=WEEKLY;BYDAY=MO,XX", RuleProblem::Malformed},
        {"FREQ=WEEKLY;BYDAY=MO,", RuleProblem::Malformed},
        {"FREQ=MONTHLY;BYDAY=54MO", RuleProblem::Malformed},
        {"FREQ=MONTHLY;BYMONTHDAY=32", RuleProblem::Malformed},
        {"FREQ=MONTHLY;BYMONTHDAY=0", RuleProblem::Malformed},
        {"FREQ=YEARLY;BYMONTH=-1", RuleProblem::Malformed},
        {"FREQ=YEARLY;BYMONTH=13", RuleProblem::Malformed},
        {"FREQ=DAILY;BYHOUR=24", RuleProblem::Malformed},
        {"FREQ=YEARLY;BYSETPOS=367", RuleProblem::Malformed},
        {"FREQ=WEEKLY;WKST=XY", RuleProblem::Malformed},
        {"FREQ=YEARLY;RSCALE=HEBREW", RuleProblem::Malformed},
    };
    for (const auto& [text, problem] : refused) {
        // Set afresh for each text, so a problem left from the one before cannot pass for this
        // one's. A refusal that fails to report its problem leaves None here, which matches no
        // entry.
        RuleProblem found = RuleProblem::None;
        // A refusal is an empty optional. The test goes on after a failure, so the problem is
        // still compared for the same text.
        EXPECT_FALSE(pim::recurrence::readRecurrenceRule(text, &found)) << text;
        // Compared as numbers so that a failure prints values that can be looked up in the
        // enumeration.
        EXPECT_EQ(int(found), int(problem)) << text;
    }
    // The odd spellings must give what the tidy rule gives. In the first, MO stands twice in
    // different case, yet Monday 3 November comes once, then Wednesday the 5th and Monday the
    // 10th. In the second, FREQ comes after the part that depends on it, and -1 and +15 out of
    // order still yield the 15th before the 30th. In the third, a DATE UNTIL lets in 10:00 on its
    // day, and RSCALE is accepted when it names the Gregorian calendar.
    expectCases({
        {"freq=weekly;byday=we,mo,MO;",
         "20081103T090000",
         {"20081103T090000", "20081105T090000", "20081110T090000"}},
        {"BYMONTHDAY=-1,+15;FREQ=MONTHLY;COUNT=3", "20081115", {"20081115", "20081130", "20081215"}, true},
        {"FREQ=DAILY;UNTIL=20081106;RSCALE=GREGORIAN",
         "20081105T100000",
         {"20081105T100000", "20081106T100000"},
         true},
    });
}

} // namespace
