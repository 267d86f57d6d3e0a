// A file's VTIMEZONE gives the offsets libical itself gives for it, whatever
// the order in which the years are asked about.
#include <gtest/gtest.h>

#include <random>

#include "store/civil_time.h"
#include "store/content_lines.h"
#include "store/vtimezone_zone.h"

namespace {

// Builds zones from VTIMEZONE text and checks them in two ways. Each text in the table is parsed
// twice, once for the zone under test and once for a libical reference, and the two are asked for
// their offset at the same shuffled UTC instants. A second test splices one rule or date list at a
// time into a fixed zone and checks whether the zone is refused and which part is blamed.
struct ZoneCase {
    const char* name;
    const char* text;
};

// UNTIL is in UTC while DTSTART is local, so the last onset depends on TZOFFSETFROM:
// 20060402T070000Z is 02:00 at -0500, which keeps the change of 2 April 2006. In the summer-time
// case the last DAYLIGHT onset, 27 March 2011 02:00 at +0300, is 23:00 UTC the day before and so
// within its UNTIL; no STANDARD onset follows it, and +0400 stays.
const ZoneCase kZones[] = {
    {"EU rules since 1601",
     "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\n"
     "BEGIN:STANDARD\nDTSTART:16011028T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
     "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:16010325T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\n"
     "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n"},
    {"US Eastern, rules changed in 2007 (UNTIL in UTC)",
     "BEGIN:VTIMEZONE\nTZID:US-Eastern\n"
     "BEGIN:DAYLIGHT\nDTSTART:19870405T020000\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4;UNTIL=20060402T070000Z\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:19671029T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10;UNTIL="
     "20061029T060000Z\n"
     "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\n"
     "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\nEND:VTIMEZONE\n"},
    {"changes given as RDATEs, then no more summer time",
     "BEGIN:VTIMEZONE\nTZID:Moscow-ish\n"
     "BEGIN:STANDARD\nDTSTART:19961027T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10;UNTIL="
     "20101031T000000Z\n"
     "TZOFFSETFROM:+0400\nTZOFFSETTO:+0300\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:19930328T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3;UNTIL="
     "20100328T000000Z\n"
     "TZOFFSETFROM:+0300\nTZOFFSETTO:+0400\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20110327T020000\nRDATE:20110327T020000\n"
     "TZOFFSETFROM:+0300\nTZOFFSETTO:+0400\nEND:STANDARD\n"
     "BEGIN:STANDARD\nDTSTART:20141026T020000\nRDATE;VALUE=DATE:20141026\n"
     "TZOFFSETFROM:+0400\nTZOFFSETTO:+0300\nEND:STANDARD\nEND:VTIMEZONE\n"},
    {"rules that end in summer time, which then stays",
     "BEGIN:VTIMEZONE\nTZID:Stays-in-summer\n"
     "BEGIN:STANDARD\nDTSTART:19961027T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10;UNTIL="
     "20101031T000000Z\n"
     "TZOFFSETFROM:+0400\nTZOFFSETTO:+0300\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:19930328T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3;UNTIL="
     "20110327T000000Z\n"
     "TZOFFSETFROM:+0300\nTZOFFSETTO:+0400\nEND:DAYLIGHT\nEND:VTIMEZONE\n"},
    {"one offset all year, no TZOFFSETFROM",
     "BEGIN:VTIMEZONE\nTZID:Fixed\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
     "TZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n"},
};

TEST(VtimezoneZone, OffsetsAreLibicalsOwn) {
    for (const ZoneCase& c : kZones) {
        SCOPED_TRACE(c.name);
        icalcomponent* ours = pim::parseComponentText(c.text);
        ASSERT_NE(ours, nullptr);
        icalproperty* tzid = icalcomponent_get_first_property(ours, ICAL_TZID_PROPERTY);
        pim::ZonePtr zone = pim::zoneFromVtimezone(ours, icalproperty_get_tzid(tzid));
        ASSERT_NE(zone, nullptr);
        icaltimezone* reference = icaltimezone_new();
        // The reference gets a component parsed afresh because it takes ownership of the one it is
        // given; sharing the other would tie the two zones to one object.
        ASSERT_TRUE(icaltimezone_set_component(reference, pim::parseComponentText(c.text)));

        // Every hour of 2005 to 2012 and every day at a random time of
        // 1975 to 2040, in a random order.
        std::vector<int64_t> instants;
        // The wall-clock seconds serve directly as UTC instants here, with no zone applied. These
        // eight years give 70128 hourly instants, so every change in them has a neighbour within
        // the hour on both sides.
        for (int64_t t = pim::wallSeconds(2005, 1, 1, 0, 0, 0); t < pim::wallSeconds(2013, 1, 1, 0, 0, 0);
             t += 3600)
            instants.push_back(t);
        // The fixed seed makes a failing run repeatable.
        std::mt19937 random(2007);
        for (int64_t t = pim::wallSeconds(1975, 1, 1, 0, 0, 0); t < pim::wallSeconds(2041, 1, 1, 0, 0, 0);
             t += 86400)
            instants.push_back(t + random() % 86400);
        // After shuffling, successive questions jump back and forth across decades, so an answer
        // that wrongly relied on the previous one would show.
        std::shuffle(instants.begin(), instants.end(), random);
        int wrong = 0;
        for (int64_t utc : instants) {
            // With a null zone the seconds are broken down unshifted, which gives the UTC fields
            // the next call expects.
            icaltimetype time = icaltime_from_timet_with_zone(time_t(utc), 0, nullptr);
            int daylight = 0;
            const int expected = icaltimezone_get_utc_offset_of_utc_time(reference, &time, &daylight);
            const int actual = zone->offsetAt(utc);
            // Every mismatch is counted, but only the first five are described: 40 wrong offsets
            // give five messages and a final count of 40.
            if (actual != expected && ++wrong <= 5) {
                const pim::CivilTime at = pim::civilFromWall(utc);
                ADD_FAILURE() << at.year << "-" << at.month << "-" << at.day << " " << at.hour << ":"
                              << at.minute << " UTC: offset " << actual << ", libical gives " << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << instants.size() << " instants";
        // The 1 frees the timezone struct as well as what it holds, including its component.
        icaltimezone_free(reference, 1);
    }
}

// A zone changes its offset a few times a year; an observance that would
// change it more often is refused before any of its onsets is worked out,
// and its place among the zone's parts is given for the warning.
TEST(VtimezoneZone, AnObservanceThatChangesTheOffsetMoreOftenThanAZoneIsRefused) {
    // The frequency's name alone does not decide: HOURLY every 4380 hours is about two changes a
    // year and passes, while SECONDLY every 86400 seconds is daily and is refused. The seventh
    // RDATE change falls in February 2009, eleven months after DTSTART, so the count does not
    // restart with the calendar year.
    struct Case {
        const char* daylight; // the DAYLIGHT part's rule or dates
        bool refused;
    } cases[] = {
        {"RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3", false},
        {"RRULE:FREQ=MINUTELY", true},
        {"RRULE:FREQ=SECONDLY;BYMONTH=3", true},
        {"RRULE:FREQ=HOURLY;INTERVAL=4380", false},
        {"RRULE:FREQ=SECONDLY;INTERVAL=86400", true},
        {"RRULE:FREQ=DAILY;BYMONTH=3;BYDAY=-1SU", false},
        {"RRULE:FREQ=WEEKLY", true},
        {"RRULE:FREQ=MONTHLY;BYMONTHDAY=1", true},
        {"RRULE:FREQ=MONTHLY;INTERVAL=6", false},
        {"RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7;BYMONTHDAY=1", true},
        // With DTSTART, six changes within a year, then seven.
        {"RDATE:20080401T020000,20080501T020000,20080601T020000,20080701T020000,20080801T020000", false},
        {"RDATE:20080401T020000,20080501T020000,20080601T020000,20080701T020000,20080801T020000,"
         "20090201T020000",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daylight);
        // The STANDARD part stays the same and is harmless, so the outcome depends on the spliced
        // line alone. The line break after it comes from the next literal, so a row carries none
        // of its own.
        const std::string text = std::string("BEGIN:VTIMEZONE\nTZID:Often\n"
                                             "BEGIN:STANDARD\nDTSTART:20071028T030000\n"
                                             "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
                                             "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
                                             "BEGIN:DAYLIGHT\nDTSTART:20080301T020000\n") +
                                 c.daylight +
                                 "\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
        // Starting at -1 lets the check below also catch an accepted zone that reports a part.
        int refusedPart = -1;
        const pim::ZonePtr zone =
            pim::zoneFromVtimezone(pim::parseComponentText(text), "Often", nullptr, &refusedPart);
        EXPECT_EQ(zone == nullptr, c.refused);
        // Parts count from zero in the order of the text: STANDARD is 0 and DAYLIGHT, the one that
        // varies, is 1.
        EXPECT_EQ(refusedPart, c.refused ? 1 : -1);
    }
}

} // namespace
