// The calendar object model as the calendar item drives it.
#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store_session.h"

namespace {

using storetest::dayNumber;
using storetest::Found;
using storetest::release;

// GoogleTest builds a new fixture for each test, so every test opens its own calendar and starts
// without the objects of the one before.
class StoreQuery : public storetest::StoreSession {};

// The rule has neither COUNT nor UNTIL, so the series has no end and only the queried range limits
// what is listed. Daylight saving time begins and ends between the first instance and the one
// expected, and the wall-clock time must still be 09:30.
TEST_F(StoreQuery, WeeklyEventFromMonthsAgoListsOneOccurrenceInADay) {
    open("BEGIN:VEVENT\nUID:weekly\nDTSTART;TZID=Europe/Berlin:20080303T093000\nDTEND;TZID=Europe/"
         "Berlin:20080303T"
         "101500\nRRULE:FREQ=WEEKLY\nSUMMARY:Team meeting\nEND:VEVENT\n");
    // 3 November 2008 is a Monday, 35 weeks on.
    EXPECT_EQ(query(dayNumber(2008, 11, 3), dayNumber(2008, 11, 4)),
              (std::vector<Found>{{"2008-11-03T09:30:00", "2008-11-03T10:15:00", "Team meeting", false}}));
    // Tuesday 4 to Sunday 9 November: the next instance falls on Monday the 10th, which is the end
    // of the range and not part of it.
    EXPECT_EQ(query(dayNumber(2008, 11, 4), dayNumber(2008, 11, 10)), std::vector<Found>{});
}

// A range selects by start, not by overlap. The shift still runs until 02:00 on 1 December, yet
// neither December nor that day lists it, so a caller that asks for adjoining months gets it once.
TEST_F(StoreQuery, EventAcrossMonthEndIsFoundOnceInTheMonthItStarts) {
    open("BEGIN:VEVENT\nUID:late\nDTSTART:20081130T220000\nDTEND:20081201T020000\nSUMMARY:Late "
         "shift\nEND:VEVENT\n");
    const std::vector<Found> expected{{"2008-11-30T22:00:00", "2008-12-01T02:00:00", "Late shift", false}};
    EXPECT_EQ(query(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1)), expected);
    EXPECT_EQ(query(dayNumber(2008, 12, 1), dayNumber(2009, 1, 1)), std::vector<Found>{});
    EXPECT_EQ(query(dayNumber(2008, 12, 1), dayNumber(2008, 12, 2)), std::vector<Found>{}) << "1 December";
}

// The lower bound of a range is included and the upper one is not. An event starting exactly on
// the shared bound of two months therefore belongs to the second one.
TEST_F(StoreQuery, MidnightOnTheFirstBelongsToTheNextMonthOnly) {
    open("BEGIN:VEVENT\nUID:first\nDTSTART:20081201T000000\nDTEND:20081201T010000\nSUMMARY:New "
         "month\nEND:VEVENT\n");
    EXPECT_EQ(query(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1)), std::vector<Found>{});
    EXPECT_EQ(query(dayNumber(2008, 12, 1), dayNumber(2009, 1, 1)).size(), 1u);
}

// The events stand in the file in another order than by start, so the expected list shows the
// sorting. The all-day event counts as starting at 00:00 and comes first. The backslash before the
// comma is iCalendar escaping and must be gone from the subject, and an event without SUMMARY
// reads as an empty subject rather than being dropped.
TEST_F(StoreQuery, ListsByStartWithAllDayFlagAndSubject) {
    open("BEGIN:VEVENT\nUID:b\nDTSTART:20081105T140000\nDTEND:20081105T150000\nSUMMARY:Dentist\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20081105\nDTEND;VALUE=DATE:20081106\nSUMMARY:Holiday\nEND:"
         "VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081105T090000\nDTEND:20081105T091500\nSUMMARY:R&D \\, stand-up ✓\n"
         "END:VEVENT\n"
         "BEGIN:VEVENT\nUID:d\nDTSTART:20081105T100000\nDTEND:20081105T110000\nEND:VEVENT\n");
    EXPECT_EQ(query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)),
              (std::vector<Found>{{"2008-11-05T00:00:00", "2008-11-06T00:00:00", "Holiday", true},
                                  {"2008-11-05T09:00:00", "2008-11-05T09:15:00", "R&D , stand-up ✓", false},
                                  {"2008-11-05T10:00:00", "2008-11-05T11:00:00", "", false},
                                  {"2008-11-05T14:00:00", "2008-11-05T15:00:00", "Dentist", false}}));
}

TEST_F(StoreQuery, ItemIsOneBasedAndFailsOutsideTheCollection) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081105T090000\nSUMMARY:One\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20081105T100000\nSUMMARY:Two\nEND:VEVENT\n");
    IPOutlookItemCollection* matches =
        restricted(wce::widen(storetest::restrictionText(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6))));
    ASSERT_NE(matches, nullptr);
    int count = -1;
    EXPECT_EQ(matches->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    // With two items the valid indexes are 1 and 2, so 0 and 3 are the nearest ones outside.
    for (int index : {0, -1, 3, 1000}) {
        // The pointer starts as a non-null dummy, so finding null afterwards proves that the
        // failing call cleared it.
        IDispatch* item = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(matches->Item(index, &item), DISP_E_BADINDEX) << "index " << index;
        EXPECT_EQ(item, nullptr) << "index " << index;
    }
    IDispatch* second = nullptr;
    ASSERT_EQ(matches->Item(2, &second), S_OK);
    BSTR subject = nullptr;
    // The cast relies on the returned IDispatch pointer being the IAppointment interface itself;
    // no QueryInterface is made. The string handed out belongs to the caller, who frees it.
    static_cast<IAppointment*>(second)->get_Subject(&subject);
    EXPECT_EQ(wce::narrow(subject), "Two");
    SysFreeString(subject);
    release(second);
    release(matches);

    // A range with nothing in it: Restrict succeeds and Item(1) fails at once.
    matches =
        restricted(wce::widen(storetest::restrictionText(dayNumber(2008, 11, 6), dayNumber(2008, 11, 7))));
    // An empty result is still a collection, not a null pointer; only asking for an item fails.
    ASSERT_NE(matches, nullptr);
    IDispatch* none = nullptr;
    EXPECT_EQ(matches->Item(1, &none), DISP_E_BADINDEX);
    release(matches);
}

// A restriction holding more occurrences than the collection keeps at once
// (a series of seconds over three days) is read as a stream: the same items
// as the three days asked one by one, counted, read out of order, and sorted
// another way.
TEST_F(StoreQuery, AHugeRestrictionGivesTheItemsOfItsPartsInTurn) {
    open("BEGIN:VEVENT\nUID:noon\nDTSTART:20081106T120000\nSUMMARY:Noon\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:s\nDTSTART:20081105T000000\nRRULE:FREQ=SECONDLY\nSUMMARY:Tick\nEND:VEVENT\n");
    // The last day is exclusive: range(5, 8) covers 5, 6 and 7 November.
    auto range = [](int first, int last) {
        return wce::widen(storetest::restrictionText(dayNumber(2008, 11, first), dayNumber(2008, 11, last)));
    };
    std::vector<Found> parts;
    for (int day = 5; day < 8; ++day) {
        IPOutlookItemCollection* part = restricted(range(day, day + 1));
        const std::vector<Found> found = items(part);
        parts.insert(parts.end(), found.begin(), found.end());
        release(part);
    }
    // One tick for each of the 86400 seconds of three days, and the noon event: 259201 items.
    ASSERT_EQ(parts.size(), 3u * 86400 + 1);

    IPOutlookItemCollection* whole = restricted(range(5, 8));
    ASSERT_NE(whole, nullptr);
    int count = 0;
    EXPECT_EQ(whole->get_Count(&count), S_OK);
    EXPECT_EQ(count, int(parts.size()));
    const std::vector<Found> streamed = items(whole);
    ASSERT_EQ(streamed.size(), parts.size());
    // EXPECT_TRUE on the comparison keeps the contents of the two long lists out of a failure
    // message. The sizes are asserted first, since the indexes below rely on them.
    EXPECT_TRUE(streamed == parts) << "the streamed items differ from those of the days";
    // Gives the start of the item at a one-based index, or "none" if the collection refuses the
    // index. It releases the item itself, so callers hold nothing.
    auto startOf = [&](int index) {
        IDispatch* item = nullptr;
        if (whole->Item(index, &item) != S_OK) return std::string("none");
        DATE start = 0;
        static_cast<IAppointment*>(item)->get_Start(&start);
        item->Release();
        return storetest::isoText(start);
    };
    // The order jumps forwards and back, so reading can't simply go on from the last position.
    // Before noon on 6 November lie 86400 + 43200 = 129600 ticks, so items 129601 and 129602 are
    // the noon event and the tick of that same second. 259201 is the last item, and the list is
    // zero-based, hence the minus one.
    for (int index : {129601, 5, 259201, 1, 129602})
        EXPECT_EQ(startOf(index), parts[size_t(index) - 1].start) << "item " << index;
    EXPECT_EQ(startOf(259202), "none");
    EXPECT_EQ(startOf(0), "none");

    // The literal passed as a BSTR has no length prefix, so its end is marked by the terminator
    // alone.
    EXPECT_EQ(whole->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_TRUE), S_OK);
    // Descending order turns the ends round: item 1 is now the tick at 23:59:59 on 7 November, and
    // the last item is the one at midnight on the 5th.
    EXPECT_EQ(startOf(1), parts.back().start) << "sorted the other way";
    EXPECT_EQ(startOf(259201), parts.front().start);
    release(whole);
}

// A collection keeps the occurrences it was given while later, wider
// queries grow the index and put new lists in place of the one it read from,
// and a list sorted another way is its own, not the index's.
TEST_F(StoreQuery, ACollectionKeepsItsItemsWhileLaterQueriesGrowTheIndex) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081105T100000\nDTEND:20081105T180000\nSUMMARY:Long\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20081105T120000\nDTEND:20081105T130000\nSUMMARY:Lunch\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081120T090000\nSUMMARY:Later\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:d\nDTSTART:20081203T090000\nSUMMARY:December\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:e\nDTSTART:20081015T090000\nSUMMARY:October\nEND:VEVENT\n");
    auto range = [](double from, double to) { return wce::widen(storetest::restrictionText(from, to)); };
    auto subjects = [&](IPOutlookItemCollection* collection) {
        std::vector<std::string> found;
        for (const Found& item : items(collection))
            found.push_back(item.subject);
        return found;
    };
    IPOutlookItemCollection* day = restricted(range(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)));
    // A second collection over the same day, to be sorted by end. Long starts first (10:00) but
    // ends last (18:00), so the two orders differ and a list shared by both collections would
    // show.
    IPOutlookItemCollection* byEnd = restricted(range(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)));
    ASSERT_NE(day, nullptr);
    ASSERT_NE(byEnd, nullptr);
    EXPECT_EQ(byEnd->Sort(const_cast<BSTR>(u"[End]"), VARIANT_FALSE), S_OK);
    IPOutlookItemCollection* month = restricted(range(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1)));
    IPOutlookItemCollection* months = restricted(range(dayNumber(2008, 10, 1), dayNumber(2009, 1, 1)));
    ASSERT_NE(month, nullptr);
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(subjects(months), (std::vector<std::string>{"October", "Long", "Lunch", "Later", "December"}));
    EXPECT_EQ(subjects(day), (std::vector<std::string>{"Long", "Lunch"}));
    EXPECT_EQ(subjects(byEnd), (std::vector<std::string>{"Lunch", "Long"}));
    EXPECT_EQ(subjects(month), (std::vector<std::string>{"Long", "Lunch", "Later"}));
    release(months);
    release(month);
    // Read once more after the wider collections are gone, so the day's list can't depend on them
    // staying alive.
    EXPECT_EQ(subjects(day), (std::vector<std::string>{"Long", "Lunch"}));
    // Made while byEnd still exists in its other order; a new collection must nevertheless come
    // sorted by start.
    IPOutlookItemCollection* again = restricted(range(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)));
    EXPECT_EQ(subjects(again), (std::vector<std::string>{"Long", "Lunch"}))
        << "the index's own order is unchanged";
    release(again);
    release(byEnd);
    release(day);
}

// A released item is handed out again as a later one: items held at the same
// time must stay apart, a reused one must read its new occurrence, and an item
// kept after its collection must still read its own.
TEST_F(StoreQuery, ItemsHeldTogetherReleasedEarlyOrKeptLongerReadTheirOwnOccurrence) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081105T090000\nDTEND:20081105T093000\nSUMMARY:One\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20081105\nSUMMARY:Two\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081105T140000\nDTEND:20081105T160000\nSUMMARY:Three\nEND:VEVENT\n");
    // Reads all four properties of an item without taking over its reference, so the caller still
    // has to release it. A null subject becomes "(none)", which tells it apart from an empty one;
    // SysFreeString accepts null.
    auto read = [](IDispatch* item) {
        auto* appointment = static_cast<IAppointment*>(item);
        DATE start = 0, end = 0;
        VARIANT_BOOL allDay = 0;
        BSTR subject = nullptr;
        appointment->get_Start(&start);
        appointment->get_End(&end);
        appointment->get_AllDayEvent(&allDay);
        appointment->get_Subject(&subject);
        Found found{storetest::isoText(start), storetest::isoText(end),
                    subject ? wce::narrow(subject) : "(none)", allDay == VARIANT_TRUE};
        SysFreeString(subject);
        return found;
    };
    const Found one{"2008-11-05T09:00:00", "2008-11-05T09:30:00", "One", false};
    // The event has a date but no DTEND, so it lasts one day and ends at the next midnight.
    const Found two{"2008-11-05T00:00:00", "2008-11-06T00:00:00", "Two", true};
    const Found three{"2008-11-05T14:00:00", "2008-11-05T16:00:00", "Three", false};
    IPOutlookItemCollection* matches =
        restricted(wce::widen(storetest::restrictionText(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6))));
    ASSERT_NE(matches, nullptr);

    IDispatch* first = nullptr;
    IDispatch* second = nullptr;
    ASSERT_EQ(matches->Item(1, &first), S_OK);
    ASSERT_EQ(matches->Item(2, &second), S_OK);
    EXPECT_NE(first, second);
    // The item fetched last is read before the first one; if both shared their state, the second
    // of these reads would give the wrong occurrence.
    EXPECT_EQ(read(second), one);
    EXPECT_EQ(read(first), two);

    // A second reference through QueryInterface: the first Release keeps it.
    IAppointment* same = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&same)), S_OK);
    // Release returns the references left: the one from QueryInterface remains, so the object
    // stays readable through same. After the next Release neither first nor same may be used.
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(read(same), two);
    EXPECT_EQ(same->Release(), 0u);

    // Item 1 has been given up by now, so its object is free to serve for item 3. The item still
    // held must not change when that happens.
    IDispatch* third = nullptr;
    ASSERT_EQ(matches->Item(3, &third), S_OK);
    EXPECT_EQ(read(third), three);
    EXPECT_EQ(read(second), one);
    IDispatch* again = nullptr;
    ASSERT_EQ(matches->Item(1, &again), S_OK);
    EXPECT_EQ(read(again), two);
    release(again);
    // A multiset, because objects of the same kind share one description and their number matters,
    // while the order in which the host lists them does not.
    std::multiset<std::string> appointments;
    for (const auto& object : wce::host::liveObjects())
        if (object.kind == "com" && object.description.starts_with("Appointment"))
            appointments.insert(object.description);
    EXPECT_EQ(appointments,
              (std::multiset<std::string>{"Appointment", "Appointment",
                                          "Appointment, released, kept by its collection for the next item"}))
        << "two held, one kept";

    // Two items outlive their collection here. They must go on reading their own occurrence, and
    // only their own release may end them.
    release(matches);
    EXPECT_EQ(read(second), one) << "read after its collection is released";
    EXPECT_EQ(read(third), three);
    release(second);
    release(third);
    // Once the last item is released, the collection and the spare item it kept must be gone too.
    // The application is the one COM object allowed to remain, as the session is still logged on.
    for (const auto& object : wce::host::liveObjects())
        EXPECT_TRUE(object.kind != "com" || object.description == "Application") << object.description;
}

// Items asked for, read and released on several threads of the same
// collection at once.
TEST_F(StoreQuery, ItemsOfOneCollectionReadOnSeveralThreadsAtOnce) {
    // One event for each hour, so the item at index n must read "Hour n-1". The hour is padded to
    // two digits in DTSTART, which needs a fixed width, but not in the subject.
    std::string body;
    for (int hour = 0; hour < 24; ++hour)
        body += "BEGIN:VEVENT\nUID:e" + std::to_string(hour) + "\nDTSTART:20081105T" +
                (hour < 10 ? "0" : "") + std::to_string(hour) + "0000\nSUMMARY:Hour " + std::to_string(hour) +
                "\nEND:VEVENT\n";
    open(body);
    IPOutlookItemCollection* matches =
        restricted(wce::widen(storetest::restrictionText(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6))));
    ASSERT_NE(matches, nullptr);
    int count = 0;
    ASSERT_EQ(matches->get_Count(&count), S_OK);
    ASSERT_EQ(count, 24);
    // Threads only count their failures here; the total is checked on the main thread after all
    // have ended. It is atomic because all four may add to it at once.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // t is captured by value, since the loop changes it while earlier threads are running. The
    // rest is captured by reference, which is valid because the threads are joined before the test
    // returns.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
                for (int index = 1; index <= count; ++index) {
                    IDispatch* item = nullptr;
                    // Each thread goes through all 24 items in each round, shifted by five per
                    // thread so that they tend to be at different items. For t = 1 and index = 20,
                    // (20 + 5) % 24 = 1, which asks for item 2 and expects "Hour 1".
                    if (FAILED(matches->Item((index + t * 5) % count + 1, &item))) {
                        ++wrong;
                        continue;
                    }
                    BSTR subject = nullptr;
                    static_cast<IAppointment*>(item)->get_Subject(&subject);
                    if (wce::narrow(subject) != "Hour " + std::to_string((index + t * 5) % count)) ++wrong;
                    SysFreeString(subject);
                    item->Release();
                }
        });
    // All threads must have ended before the count is read and before the collection they use is
    // released.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    release(matches);
}

// Spacing, the case of names and operators, the number format, the kind of quotes and the form of
// the date may all vary. Day number 39757 is 5 November 2008, and a number may be written with or
// without the leading "<".
TEST_F(StoreQuery, RestrictionTextIsParsedNotMatchedAgainstOneForm) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081104T230000\nDTEND:20081105T010000\nSUMMARY:Night\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20081105T100000\nDTEND:20081105T110000\nSUMMARY:Morning\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081105T180000\nDTEND:20081106T090000\nSUMMARY:Evening\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:d\nDTSTART:20081107T100000\nDTEND:20081107T110000\nSUMMARY:Friday\nEND:VEVENT\n");
    // AND binds tighter than OR. Without brackets "Night" passes on its first comparison alone;
    // with the OR in brackets it must also end after the 6th began, and since it ends at 01:00 on
    // the 5th it drops out. In the case with 39757.5 the fraction is noon, so "Morning", which
    // ends at 11:00, is kept and "Evening" is not.
    struct Case {
        const char16_t* restriction;
        std::vector<std::string> subjects;
    } cases[] = {
        {u"[Start]>= <39757.000000 AND [Start]< <39758.000000", {"Morning", "Evening"}},
        {u"[Start] >= <39757 and [Start] < <39758", {"Morning", "Evening"}},
        {u"[START]>=39757.0 AND [start]<39758", {"Morning", "Evening"}},
        {u"[Start] > \"11/05/2008 10:00\"", {"Evening", "Friday"}},
        {u"[Start] >= '2008-11-05 10:00' AND [Start] <= '2008-11-05T18:00:00'", {"Morning", "Evening"}},
        {u"[Start] = \"11/05/2008 6:00 PM\"", {"Evening"}},
        {u"[Start] <> \"2008-11-05 10:00\"", {"Night", "Evening", "Friday"}},
        {u"[End] > <39757 AND [End] <= <39757.5", {"Night", "Morning"}},
        {u"[Start] < \"2008-11-05\" OR [Start] >= \"2008-11-06\"", {"Night", "Friday"}},
        {u"([Start] < \"2008-11-05\" OR [Start] >= \"2008-11-06\") AND [End] > \"2008-11-06\"", {"Friday"}},
        {u"[Start] < \"2008-11-05\" OR [Start] >= \"2008-11-06\" AND [End] > \"2008-11-06\"",
         {"Night", "Friday"}},
        {u"[End] >= \"2008-11-06 09:00\" AND [Start] < \"2008-11-06\"", {"Evening"}},
        {u"[Start] >= \"2009-01-01\"", {}},
    };
    for (const Case& c : cases) {
        // Starts as a failure, so S_OK can only come from the call.
        HRESULT result = E_FAIL;
        IPOutlookItemCollection* matches = restricted(c.restriction, &result);
        EXPECT_EQ(result, S_OK) << wce::narrow(c.restriction);
        std::vector<std::string> subjects;
        for (const Found& found : items(matches))
            subjects.push_back(found.subject);
        EXPECT_EQ(subjects, c.subjects) << wce::narrow(c.restriction);
        release(matches);
    }
}

// The whole text has to parse: a valid comparison at the front doesn't save one followed by
// something left over, and no part of it is applied. Dates must exist as well, so 31 November and
// 25:00 are refused, as are numbers that are too large.
TEST_F(StoreQuery, UnparsableRestrictionFailsWithAnErrorCode) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081105T100000\nSUMMARY:Morning\nEND:VEVENT\n");
    // The long bracket strings are adjacent literals that join with the comparison after them into
    // a single entry: many opening brackets, none closed. It must come back with an error code
    // just as the short texts do.
    const char16_t* texts[] = {
        u"",
        u"   ",
        u"[Start]",
        u"[Start] >=",
        u"[Start] >= <",
        u"[Start] >= <abc",
        u"[Start] => <39757",
        u"[Subject] = \"Morning\"",
        u"[Start] >= <39757 AND",
        u"[Start] >= <39757 AND AND [Start] < <39758",
        u"([Start] >= <39757",
        u"[Start] >= <39757)",
        u"[Start] >= <39757 [Start] < <39758",
        u"[Start] >= \"11/31/2008\"",
        u"[Start] >= \"2008-11-05 25:00\"",
        u"[Start] >= \"tomorrow\"",
        u"[Start] >= \"2008-11-05",
        u"[Start] >= <1e400",
        u"[Start] >= <99999999",
        u"[Start] >= <39757 ORDER BY [Start]",
        u"((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
        u"(((("
        u"((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
        u"(((((("
        u"[Start] >= <39757",
    };
    for (const char16_t* text : texts) {
        // Starts as success, so a call that left it alone would fail the check below.
        HRESULT result = S_OK;
        IPOutlookItemCollection* matches = restricted(text, &result);
        EXPECT_TRUE(result == DISP_E_TYPEMISMATCH || result == E_INVALIDARG)
            << wce::narrow(text) << " gave 0x" << std::hex << result;
        EXPECT_EQ(matches, nullptr) << wce::narrow(text);
        release(matches);
    }
}

// "Long" encloses the other two events, so it is first by start and last by end. All four expected
// orders differ, and a mix-up of property or direction can't pass unseen.
TEST_F(StoreQuery, SortsByStartOrEndEitherWay) {
    open("BEGIN:VEVENT\nUID:a\nDTSTART:20081105T080000\nDTEND:20081105T200000\nSUMMARY:Long\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20081105T090000\nDTEND:20081105T100000\nSUMMARY:Short\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081105T120000\nDTEND:20081105T130000\nSUMMARY:Lunch\nEND:VEVENT\n");
    struct Case {
        const char16_t* property;
        VARIANT_BOOL descending;
        std::vector<std::string> subjects;
    } cases[] = {
        {u"[Start]", VARIANT_FALSE, {"Long", "Short", "Lunch"}},
        {u"[Start]", VARIANT_TRUE, {"Lunch", "Short", "Long"}},
        {u"[End]", VARIANT_FALSE, {"Short", "Lunch", "Long"}},
        {u"[End]", VARIANT_TRUE, {"Long", "Lunch", "Short"}},
    };
    for (const Case& c : cases) {
        IPOutlookItemCollection* matches = restricted(u"[Start] >= \"2008-11-05\"");
        ASSERT_NE(matches, nullptr);
        EXPECT_EQ(matches->Sort(const_cast<BSTR>(c.property), c.descending), S_OK);
        std::vector<std::string> subjects;
        for (const Found& found : items(matches))
            subjects.push_back(found.subject);
        EXPECT_EQ(subjects, c.subjects) << wce::narrow(c.property) << " descending " << c.descending;
        // Sorting by any property but these two is refused, here on a collection that has already
        // been sorted and read.
        EXPECT_EQ(matches->Sort(const_cast<BSTR>(u"[Subject]"), VARIANT_FALSE), E_INVALIDARG);
        release(matches);
    }
    // One collection sorted again and again: each order holds whatever came before it.
    IPOutlookItemCollection* matches = restricted(u"[Start] >= \"2008-11-05\"");
    ASSERT_NE(matches, nullptr);
    // The indexes choose from the cases above. The sequence repeats an order at once (0, 0 and 1,
    // 1), reverses it on the same property (0 to 1, 2 to 3) and switches between start and end, so
    // a sort can't rely on the order it finds.
    for (size_t index : {0, 0, 2, 0, 1, 1, 0, 3, 2, 3, 1, 2, 0}) {
        const Case& c = cases[index];
        EXPECT_EQ(matches->Sort(const_cast<BSTR>(c.property), c.descending), S_OK);
        std::vector<std::string> subjects;
        for (const Found& found : items(matches))
            subjects.push_back(found.subject);
        EXPECT_EQ(subjects, c.subjects)
            << "again: " << wce::narrow(c.property) << " descending " << c.descending;
    }
    release(matches);
}

// The setting is changed on the folder's items first and later on a restriction itself, and each
// time the count must follow: 2 without recurrences, 31 with them.
TEST_F(StoreQuery, WithoutRecurrencesASeriesIsOneItem) {
    open("BEGIN:VEVENT\nUID:daily\nDTSTART:20081101T080000\nRRULE:FREQ=DAILY\nSUMMARY:Daily\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:once\nDTSTART:20081105T100000\nSUMMARY:Once\nEND:VEVENT\n");
    IFolder* folder = nullptr;
    IPOutlookItemCollection* all = nullptr;
    ASSERT_EQ(app_->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
    ASSERT_EQ(folder->get_Items(&all), S_OK);
    VARIANT_BOOL include = VARIANT_TRUE;
    EXPECT_EQ(all->get_IncludeRecurrences(&include), S_OK);
    EXPECT_EQ(include, VARIANT_FALSE) << "recurrences are left out unless asked for";
    int count = 0;
    EXPECT_EQ(all->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2) << "the folder lists each appointment once";

    IPOutlookItemCollection* month = nullptr;
    ASSERT_EQ(
        all->Restrict(const_cast<BSTR>(u"[Start] >= \"2008-11-01\" AND [Start] < \"2008-12-01\""), &month),
        S_OK);
    EXPECT_EQ(month->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2) << "the series by its first instance, and the single";
    release(month);
    // Set on the folder's items, this applies to the restriction made from them next; the earlier
    // one has already been released.
    all->put_IncludeRecurrences(VARIANT_TRUE);
    ASSERT_EQ(
        all->Restrict(const_cast<BSTR>(u"[Start] >= \"2008-11-01\" AND [Start] < \"2008-12-01\""), &month),
        S_OK);
    EXPECT_EQ(month->get_Count(&count), S_OK);
    EXPECT_EQ(count, 31) << "30 days of the series and the single";
    // The restriction's own setting changed after its items were read: the
    // next items are read afresh, in whatever order was asked last.
    EXPECT_EQ(items(month).size(), 31u);
    IDispatch* held = nullptr;
    // The last item is the series on 30 November. It is held while the collection is read again
    // with other settings and in another order.
    ASSERT_EQ(month->Item(31, &held), S_OK);
    month->put_IncludeRecurrences(VARIANT_FALSE);
    std::vector<std::string> subjects;
    for (const Found& found : items(month))
        subjects.push_back(found.subject);
    EXPECT_EQ(subjects, (std::vector<std::string>{"Daily", "Once"}));
    IDispatch* past = reinterpret_cast<IDispatch*>(1);
    // Item 3 existed a moment ago. With the series counted once only two items are left, so the
    // index is now outside and the pointer must be cleared.
    EXPECT_EQ(month->Item(3, &past), DISP_E_BADINDEX);
    EXPECT_EQ(past, nullptr);
    month->put_IncludeRecurrences(VARIANT_TRUE);
    EXPECT_EQ(month->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_TRUE), S_OK);
    const std::vector<Found> again = items(month);
    ASSERT_EQ(again.size(), 31u);
    // By ascending start "Once" is item 6, after five mornings of the series (1 to 5 November,
    // with 08:00 before 10:00). Turned round among 31 items it is number 31 - 6 + 1 = 26, which is
    // index 25 here.
    EXPECT_EQ(again[25].subject, "Once") << "by start, descending";
    EXPECT_EQ(again[5].subject, "Daily");
    DATE start = 0;
    EXPECT_EQ(static_cast<IAppointment*>(held)->get_Start(&start), S_OK);
    // Dates are day numbers with the time as a fraction, so 08:00 adds 8/24. The comparison is
    // exact.
    EXPECT_EQ(start, dayNumber(2008, 11, 30) + 8.0 / 24) << "an item held meanwhile keeps its own";
    release(held);
    release(month);
    release(all);
    release(folder);
}

// The same application object goes through every failure and then logs on, so a failed Logon must
// leave it able to try again.
TEST_F(StoreQuery, LogonFailsWhenTheCalendarCannotBeRead) {
    IPOutlookApp* app = create();
    ASSERT_NE(app, nullptr);
    IFolder* folder = reinterpret_cast<IFolder*>(0x1);
    EXPECT_TRUE(FAILED(app->GetDefaultFolder(olFolderCalendar, &folder))) << "before logon";
    EXPECT_EQ(folder, nullptr);
    EXPECT_TRUE(FAILED(app->Logon(0))) << "no calendar setting";
    useCalendar(device_.path() / "calendars" / "missing.ics");
    EXPECT_TRUE(FAILED(app->Logon(0))) << "missing file";
    useCalendar(write("inside.ics", calendar("")) / "nested.ics");
    EXPECT_TRUE(FAILED(app->Logon(0))) << "a path through a file";

    // A calendar without events is valid; only one that can't be read makes Logon fail.
    useCalendar(write("empty.ics", calendar("")));
    ASSERT_EQ(app->Logon(0), S_OK);
    // Being logged on is not enough: of the folders tried here only the calendar is provided, and
    // a refusal must also clear the dummy pointer.
    for (int other : {int(olFolderContacts), int(olFolderTasks), 0}) {
        folder = reinterpret_cast<IFolder*>(0x1);
        EXPECT_TRUE(FAILED(app->GetDefaultFolder(other, &folder))) << "folder " << other;
        EXPECT_EQ(folder, nullptr);
    }
    EXPECT_EQ(app->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
    release(folder);
    EXPECT_EQ(app->Logoff(), S_OK);
    app->Release();
}

TEST_F(StoreQuery, ReleasingEverythingLeavesNoObjectOfTheStore) {
    open("BEGIN:VEVENT\nUID:daily\nDTSTART:20081101T080000\nRRULE:FREQ=DAILY\nSUMMARY:Daily\nEND:VEVENT\n");
    // Lists only COM objects and strings, the two kinds the store hands to its callers; whatever
    // else the host reports is left out.
    auto storeObjects = [] {
        std::vector<std::string> left;
        for (const auto& object : wce::host::liveObjects())
            if (object.kind == "com" || object.kind == "bstr")
                left.push_back(object.kind + " " + object.description);
        return left;
    };
    // The four queries of a reload.
    EXPECT_EQ(query(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1)).size(), 30u);
    EXPECT_EQ(query(dayNumber(2008, 12, 1), dayNumber(2009, 1, 1)).size(), 31u);
    EXPECT_EQ(query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6)).size(), 1u);
    EXPECT_EQ(query(dayNumber(2008, 11, 6), dayNumber(2008, 11, 7)).size(), 1u);
    // Checked while still logged on, so collections, items and subjects must go as soon as they
    // are released and not wait for Logoff.
    EXPECT_EQ(storeObjects(), std::vector<std::string>{"com Application"}) << "only the application is held";
    EXPECT_EQ(app_->Logoff(), S_OK);
    release(app_);
    EXPECT_EQ(storeObjects(), std::vector<std::string>{});
}

TEST_F(StoreQuery, TracedRestrictionsReportTheirTextAndCount) {
    open("BEGIN:VEVENT\nUID:daily\nDTSTART:20081101T080000\nRRULE:FREQ=DAILY;COUNT=10\nSUMMARY:Daily\nEND:"
         "VEVENT\n");
    // The sink is set before the first query but tracing is not yet on, so that query must leave
    // the list empty. Only the two after enableTrace are reported.
    std::vector<wce::host::Event> events;
    wce::host::setEventSink([&](const wce::host::Event& event) { events.push_back(event); });
    query(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1));
    wce::host::enableTrace("store");
    query(dayNumber(2008, 11, 1), dayNumber(2008, 12, 1));
    query(dayNumber(2008, 11, 5), dayNumber(2008, 11, 6));
    // The sink refers to the local list of events, so it has to be removed before the test
    // returns.
    wce::host::setEventSink(nullptr);
    ASSERT_EQ(events.size(), 2u) << "nothing is reported before tracing is on";
    EXPECT_EQ(events[0].kind, wce::host::Event::Kind::StoreQuery);
    // The range is 1 November to 1 December, 39783 - 39753 = 30 days. The series stops after ten
    // instances, on the 10th, so the month counts 10 and the single day counts 1.
    EXPECT_EQ(events[0].restriction, "[Start]>= <39753.000000 AND [Start]< <39783.000000");
    EXPECT_EQ(events[0].count, 10);
    EXPECT_EQ(events[1].restriction, "[Start]>= <39757.000000 AND [Start]< <39758.000000");
    EXPECT_EQ(events[1].count, 1);
}

} // namespace
