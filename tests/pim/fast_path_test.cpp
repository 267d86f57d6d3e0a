// The store reads plain events only when a query reaches them and answers
// repeated queries from an index. Switched off, it parses every event when a
// file is read and works every query out afresh; both must give the same
// answers and the same warnings, query by query.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "calendar_generator.h"
#include "exported_calendar.h"
#include "exported_calendar_cases.h"
#include "generated_calendar.h"
#include "reading_cases.h"
#include "store/calendar.h"
#include "store/calendar_text.h"
#include "store/civil_time.h"
#include "store/event_facts.h"
#include "store/fast_path.h"
#include "store/ics_reader.h"
#include "store/occurrence_stream.h"
#include "store_reading.h"
#include "wce/diagnostics.h"
#include "wce/host.h"

namespace {

using storetest::FastPath;
using storetest::utf16;

using Row = std::tuple<std::string, std::string, std::string, bool, uint32_t>;

// Goes through the OLE date because isoText takes one. Rows that hold text make a mismatch
// readable in the test output.
std::string iso(int64_t wall) { return storetest::isoText(pim::oleDateFromWall(wall)); }

// Both ends are wall-clock seconds as wallSeconds gives them. With expand false, a series is not
// spread out into its occurrences.
struct Query {
    int64_t from, to;
    bool expand;
};

// The item's reload (two months, today, tomorrow), the same again, then
// wider, later and unexpanded questions; open-ended ones where series are
// few enough to expand up to the end of the years asked about.
std::vector<Query> queriesAround(int year, int month, int day, bool openEnded) {
    using pim::wallSeconds;
    const int64_t today = wallSeconds(year, month, day, 0, 0, 0);
    const int64_t monthStart = wallSeconds(year, month, 1, 0, 0, 0);
    // Rolls over the year end: for December, 12 % 12 + 1 is January and the year goes up by one.
    const int64_t next = wallSeconds(year + (month == 12), month % 12 + 1, 1, 0, 0, 0);
    // Two months on, so November already rolls over: for 11, 12 % 12 + 1 is January of the next
    // year, and for 12, 13 % 12 + 1 is February.
    const int64_t after = wallSeconds(year + (month >= 11), (month + 1) % 12 + 1, 1, 0, 0, 0);
    const int64_t min = std::numeric_limits<int64_t>::min(), max = std::numeric_limits<int64_t>::max();
    // The order matters. The fifth query repeats the first after others have run, which tests a
    // repeated answer, and the wider range after it reaches events that the earlier ones had no
    // need of. For 5 November 2008 that wider range runs from 26 September to 3 February.
    std::vector<Query> queries{{monthStart, next, true},
                               {next, after, true},
                               {today, today + 86400, true},
                               {today + 86400, today + 2 * 86400, true},
                               {monthStart, next, true},
                               {today - 40 * 86400, today + 90 * 86400, true},
                               {today + 86400 * 400, today + 86400 * 401, true},
                               {today + 86400 * 700, today + 86400 * 760, true},
                               {min, max, false},
                               {min, today, true}};
    if (openEnded) queries.push_back({today, max, true});
    return queries;
}

// Entry i of rows belongs to query i and keeps the order in which the occurrences came, so a
// difference in order counts as a difference too.
struct Answers {
    std::string warnings;
    std::vector<std::vector<Row>> rows;
};

Answers ask(const pim::Calendar& calendar, const std::string& zone, const std::vector<Query>& queries) {
    Answers answers;
    const pim::ZonePtr device = pim::systemZone(zone);
    for (const Query& query : queries) {
        std::vector<Row> rows;
        for (const pim::Occurrence& o : calendar.query(device, query.from, query.to, query.expand))
            rows.emplace_back(iso(o.start), iso(o.end), wce::narrow(o.subject->c_str()), o.allDay, o.order);
        answers.rows.push_back(std::move(rows));
    }
    return answers;
}

Answers answer(const std::string& text, bool fast, const std::string& zone,
               const std::vector<Query>& queries) {
    FastPath mode(fast);
    std::ostringstream warnings;
    auto file = pim::readCalendarText(text, "seeded.ics", warnings);
    pim::Calendar calendar({file});
    Answers answers = ask(calendar, zone, queries);
    answers.warnings = warnings.str();
    return answers;
}

Answers expectSameAnswers(const std::string& text, const std::string& zone,
                          const std::vector<Query>& queries) {
    const Answers fast = answer(text, true, zone, queries);
    const Answers slow = answer(text, false, zone, queries);
    EXPECT_EQ(fast.warnings, slow.warnings);
    EXPECT_EQ(fast.rows.size(), slow.rows.size());
    // Stops at the shorter list, so a difference in the number of answers is reported above
    // without reading past an end here.
    for (size_t i = 0; i < fast.rows.size() && i < slow.rows.size(); ++i) {
        SCOPED_TRACE("query " + std::to_string(i));
        // Compared before the rows themselves, so that a missing or extra occurrence shows as two
        // numbers ahead of the long listing.
        EXPECT_EQ(fast.rows[i].size(), slow.rows[i].size());
        EXPECT_EQ(fast.rows[i], slow.rows[i]);
    }
    return fast;
}

TEST(FastPath, GeneratedCalendarsGiveTheSameAnswersBothWays) {
    for (unsigned seed : {1u, 2u, 3u, 20081105u, 77u}) {
        for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " zone " + zone);
            const Answers answers = expectSameAnswers(storetest::generatedCalendar(seed, 300), zone,
                                                      queriesAround(2008, 11, 5, false));
            // The calendars hold broken components and fill the months asked.
            EXPECT_NE(answers.warnings, "");
            EXPECT_GT(answers.rows[0].size(), 100u);
        }
    }
}

// The benchmarks' calendars: the generated mix and the exported one (zones
// of their own with Windows names, alarms, attendees, folded lines, series
// with EXDATEs and overrides), whose single events wait for their query.
TEST(FastPath, TheBenchmarksMixesGiveTheSameAnswersBothWays) {
    for (unsigned seed : {1u, 2u, 20081105u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string text = exportedCalendar(600, seed);
        const Answers answers = expectSameAnswers(text, "Europe/Berlin", queriesAround(2008, 11, 5, false));
        EXPECT_EQ(answers.warnings, "");
        EXPECT_GT(answers.rows[0].size(), 100u);
        // Every event with nothing wrong, single, series or override, waits
        // until a query reaches it.
        std::ostringstream warnings;
        auto file = pim::readCalendarText(text, "exported.ics", warnings);
        size_t deferred = 0, deferredSeries = 0;
        for (size_t i = 0; i < file->size(); ++i) {
            deferred += file->isDeferred(i);
            deferredSeries += file->isDeferredSeries(i);
        }
        size_t singles = 0, series = 0, overrides = 0;
        for (size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
             at = text.find("BEGIN:VEVENT", at + 1)) {
            const std::string event = text.substr(at, text.find("END:VEVENT", at) - at);
            if (event.find("\nRECURRENCE-ID") != std::string::npos)
                ++overrides;
            else
                (event.find("\nRRULE") == std::string::npos ? singles : series) += 1;
        }
        EXPECT_EQ(deferred, singles + series + overrides);
        EXPECT_EQ(deferredSeries, series);
        EXPECT_GT(singles, file->size() / 2);
        EXPECT_GT(series, file->size() / 5);
        EXPECT_GT(overrides, file->size() / 20);
    }
    expectSameAnswers(::generatedCalendar(2000), "America/New_York", queriesAround(2008, 11, 5, false));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Where the nth VEVENT holding marker begins and ends (after its END line).
std::pair<size_t, size_t> component(const std::string& text, const std::string& marker, int nth) {
    for (size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
         at = text.find("BEGIN:VEVENT", at + 1)) {
        const size_t end = text.find("END:VEVENT\r\n", at) + 12;
        if (text.substr(at, end - at).find(marker) != std::string::npos && nth-- == 0) return {at, end};
    }
    ADD_FAILURE() << "no VEVENT with " << marker;
    return {0, 0};
}

std::string renamed(std::string text, const std::string& marker, int nth) {
    const auto [begin, end] = component(text, marker, nth);
    const size_t summary = text.find("\r\nSUMMARY", begin);
    EXPECT_LT(summary, end);
    text.insert(text.find(':', summary) + 1, "Moved: ");
    return text;
}

// A folder's files by name, as one version of them has them.
using Folder = std::map<std::string, std::string>;

// Each version of the folder read after the one before, as the store's
// cache reads it: a file whose text changed is read with its old version at
// hand, one that did not is the very same file, and the calendar is made
// from the one it replaces, which is still asked about while the new files
// are read (the events parsed meanwhile are shared with the new version).
// The last must give what a first read of its texts gives, in the ranges
// asked before and in others, and the files read again the warnings of a
// first read, with their lines. spent: each calendar gives what it holds
// up to the next, as the cache has it when no query holds the old one.
void expectAsFirstRead(const std::vector<Folder>& versions, bool spent = false) {
    const std::vector<Query> queries = queriesAround(2008, 11, 5, false);
    // The versions replaced are asked the item's ranges and a wider one,
    // which leaves series that wait for a query, and events not parsed.
    const std::vector<Query> item(queries.begin(), queries.begin() + 6);
    const pim::ZonePtr device = pim::systemZone("Europe/Berlin");
    FastPath mode(true);
    std::map<std::string, std::shared_ptr<const pim::CalendarFile>> files;
    std::unique_ptr<pim::Calendar> calendar;
    std::set<std::string> reread;
    std::string warnings;
    for (size_t step = 0; step < versions.size(); ++step) {
        const Folder& texts = versions[step];
        const Folder* before = step ? &versions[step - 1] : nullptr;
        std::map<std::string, std::shared_ptr<const pim::CalendarFile>> read;
        for (size_t i = 0; i < item.size(); ++i) {
            if (i == 4 || !calendar) {
                reread.clear();
                warnings.clear();
                for (const auto& [name, text] : texts) {
                    auto old = files.find(name);
                    if (before && old != files.end() && before->at(name) == text) {
                        read[name] = old->second;
                        continue;
                    }
                    std::ostringstream out;
                    read[name] = pim::readCalendarText(text, name, out,
                                                       old != files.end() ? old->second.get() : nullptr);
                    warnings += out.str();
                    reread.insert(name);
                }
            }
            if (calendar) calendar->query(device, item[i].from, item[i].to, item[i].expand);
        }
        std::vector<std::shared_ptr<const pim::CalendarFile>> inOrder;
        for (const auto& [name, file] : read)
            inOrder.push_back(file);
        calendar = spent ? std::make_unique<pim::Calendar>(inOrder, pim::Calendar::Spent{calendar.get()})
                         : std::make_unique<pim::Calendar>(inOrder, calendar.get());
        files = std::move(read);
    }
    files.clear();
    // Then ranges no version was asked about, which its tables answer.
    std::vector<Query> asked = queries;
    for (const Query& query : queriesAround(2007, 6, 20, false))
        asked.push_back(query);
    const Answers reused = ask(*calendar, "Europe/Berlin", asked);

    FastPath cold(false);
    std::string coldWarnings;
    std::vector<std::shared_ptr<const pim::CalendarFile>> coldFiles;
    for (const auto& [name, text] : versions.back()) {
        std::ostringstream out;
        coldFiles.push_back(pim::readCalendarText(text, name, out));
        if (reread.count(name)) coldWarnings += out.str();
    }
    const Answers first = ask(pim::Calendar(coldFiles), "Europe/Berlin", asked);
    EXPECT_EQ(warnings, coldWarnings);
    ASSERT_EQ(reused.rows.size(), first.rows.size());
    for (size_t i = 0; i < first.rows.size(); ++i) {
        SCOPED_TRACE("query " + std::to_string(i));
        EXPECT_EQ(reused.rows[i], first.rows[i]);
    }
    EXPECT_GT(first.rows[0].size(), 100u);
}

// A file read again after it changed takes over what it can of the version
// read before (its parsed events, its tables, its index): what it gives must
// be what a first read of the new text gives, warnings and their lines too.
TEST(FastPath, AChangedFileGivesWhatAFirstReadOfItGives) {
    std::string before = exportedCalendar(600, 5);
    // A broken event near the end, whose warning moves with its line.
    const auto [brokenAt, brokenEnd] = component(before, "RRULE", 40);
    std::string broken = before.substr(brokenAt, brokenEnd - brokenAt);
    broken.insert(broken.find("\r\n") + 2, "DTEND:tomorrow\r\nUID:broken@example.com\r\n");
    before.insert(component(before, "", 550).first, broken);
    // Two events at the same time, whose order in the file orders them.
    for (const char* tie : {"A", "B"})
        before.insert(component(before, "", 20).first, std::string("BEGIN:VEVENT\r\nUID:tie-") + tie +
                                                           "\r\nDTSTART:20081105T090000Z\r\nSUMMARY:Tie " +
                                                           tie + "\r\nEND:VEVENT\r\n");
    // Series no version is asked about, which wait until the last is; the
    // second's override takes its subject and length from it.
    before.insert(component(before, "", 30).first,
                  "BEGIN:VEVENT\r\nUID:waiting\r\nDTSTART:20070618T080000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                  "SUMMARY:Waiting\r\nEND:VEVENT\r\n");
    before.insert(component(before, "", 580).first,
                  "BEGIN:VEVENT\r\nUID:lending\r\nDTSTART:20070611T100000Z\r\nDTEND:20070611T113000Z\r\n"
                  "RRULE:FREQ=DAILY;COUNT=10\r\nSUMMARY:Lending\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:lending\r\nRECURRENCE-ID:20070613T100000Z\r\n"
                  "DTSTART:20070613T150000Z\r\nEND:VEVENT\r\n");
    int events = 0;
    for (size_t at = before.find("BEGIN:VEVENT"); at != std::string::npos;
         at = before.find("BEGIN:VEVENT", at + 1))
        ++events;
    const auto cut = [](std::string text, int nth) {
        const auto [begin, end] = component(text, "", nth);
        return text.erase(begin, end - begin);
    };
    const auto copied = [](std::string text, int nth, int to, const std::string& uid) {
        const auto [begin, end] = component(text, "", nth);
        std::string event = text.substr(begin, end - begin);
        if (!uid.empty()) event = replaced(event, "\r\nUID:", "\r\nUID:" + uid);
        return text.insert(component(text, "", to).first, event);
    };
    const auto swapped = [](std::string text, int nth) {
        const auto [begin, end] = component(text, "", nth);
        const std::string event = text.substr(begin, end - begin);
        text.erase(begin, end - begin);
        return text.insert(component(text, "", nth).second, event);
    };
    const auto movedTo = [](std::string text, int nth, int to) {
        const auto [begin, end] = component(text, "", nth);
        const std::string event = text.substr(begin, end - begin);
        text.erase(begin, end - begin);
        return text.insert(to < 0 ? text.rfind("END:VCALENDAR") : component(text, "", to).first, event);
    };
    const auto overrideRemoved = [](std::string text) {
        const auto [begin, end] = component(text, "RECURRENCE-ID", 3);
        return text.erase(begin, end - begin);
    };
    // The text of the series the nth override belongs to.
    const auto master = [&](int nth) {
        const auto [begin, end] = component(before, "RECURRENCE-ID", nth);
        const size_t uid = before.find("\r\nUID:", begin);
        const std::string marker = before.substr(uid, 30);
        for (int at = 0;; ++at) {
            const auto [from, to] = component(before, marker, at);
            if (from == to || before.substr(from, to - from).find("RRULE") != std::string::npos) return from;
        }
    };
    const size_t series = master(3);
    const std::string seriesRemoved =
        std::string(before).erase(series, before.find("END:VEVENT\r\n", series) + 12 - series);
    const std::string ruleChanged = [&] {
        std::string text = before;
        const size_t rule = text.find("\r\nRRULE:", series) + 8;
        return text.insert(rule, "INTERVAL=2;");
    }();
    const std::string zoneChanged = replaced(before, "TZOFFSETTO:+0100", "TZOFFSETTO:+0130");
    ASSERT_NE(zoneChanged, before);
    // The 200th event sent again as its newest version, before it in the
    // file; then the old version made the newest.
    const std::string resent = [&] {
        const auto [begin, end] = component(before, "", 200);
        std::string event = replaced(before.substr(begin, end - begin), "\r\nSEQUENCE:", "\r\nSEQUENCE:9");
        event = replaced(event, "\r\nSUMMARY:", "\r\nSUMMARY:Newer ");
        return std::string(before).insert(component(before, "", 150).first, event);
    }();
    const std::string oldMadeNewest = [&] {
        std::string text = resent;
        const auto [begin, end] = component(text, "", 201);
        return text.insert(text.find("\r\nSEQUENCE:", begin) + 11, "99");
    }();
    // Two versions of the 200th event alike in SEQUENCE and stamp: the
    // later in the file is the one.
    const std::string tied = [&] {
        const auto [begin, end] = component(before, "", 200);
        const std::string event =
            replaced(before.substr(begin, end - begin), "\r\nSUMMARY:", "\r\nSUMMARY:Tied ");
        return std::string(before).insert(end, event);
    }();
    const struct {
        const char* name;
        std::vector<std::string> versions; // after before
    } changes[] = {
        {"unchanged", {before}},
        {"one event's SUMMARY", {renamed(before, "", 300)}},
        {"an event removed", {cut(before, 10)}},
        {"an event sent twice", {copied(before, 200, 20, "")}},
        {"an event added", {copied(before, 200, 20, "added-")}},
        {"two events swapped", {swapped(before, 100)}},
        {"the first event moved to the end", {movedTo(before, 0, -1)}},
        {"the last event moved to the start", {movedTo(before, events - 1, 0)}},
        {"a series that waits", {renamed(before, "UID:waiting", 0)}},
        {"a series that waits removed", {cut(before, 30)}},
        {"an override lent its subject",
         {replaced(before, "DTSTART:20070613T150000Z", "DTSTART:20070613T160000Z")}},
        {"an override", {renamed(before, "RECURRENCE-ID", 3)}},
        {"a series with overrides", {renamed(before, "RRULE", 2)}},
        {"the rule of a series with overrides", {ruleChanged}},
        {"an override removed", {overrideRemoved(before)}},
        {"a series removed, its overrides kept", {seriesRemoved}},
        {"a series removed, then put back", {seriesRemoved, before}},
        {"two events at one time swapped", {swapped(before, 20)}},
        {"a broken line", {replaced(renamed(before, "", 400), "Moved: ", "Moved: \r\nDTEND:later\r\nX: ")}},
        {"a zone", {zoneChanged}},
        {"a newer version sent", {resent}},
        {"the newer version removed", {resent, before}},
        {"the older version made the newest", {resent, oldMadeNewest}},
        {"two versions alike swapped", {tied, swapped(tied, 200)}},
        {"two events at once", {renamed(renamed(before, "", 300), "RECURRENCE-ID", 5)}},
        {"changed twice in a row",
         {renamed(before, "", 300), cut(overrideRemoved(renamed(before, "", 300)), 10)}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<Folder> versions{{{"seeded.ics", before}}};
        for (const std::string& text : change.versions)
            versions.push_back({{"seeded.ics", text}});
        // Every other row with the old calendar given up.
        expectAsFirstRead(versions, (&change - changes) % 2 == 1);
    }
}

// The same in a folder, a UID's series in one file and its overrides in
// another: what a UID gives depends on every file.
TEST(FastPath, AChangedFileOfAFolderGivesWhatAFirstReadOfItGives) {
    const std::string exported = exportedCalendar(600, 5);
    const size_t firstEvent = exported.find("BEGIN:VEVENT");
    const std::string head = exported.substr(0, firstEvent), tail = "END:VCALENDAR\r\n";
    std::string series = exported, overrides;
    for (auto [begin, end] = component(series, "RECURRENCE-ID", 0); begin != end;
         std::tie(begin, end) = component(series, "RECURRENCE-ID", 0)) {
        overrides += series.substr(begin, end - begin);
        series.erase(begin, end - begin);
        if (series.find("RECURRENCE-ID") == std::string::npos) break;
    }
    ASSERT_GT(overrides.size(), 1000u);
    overrides = head + overrides + tail;
    // A newer version, in a file of its own, of an event of the first.
    const std::string newer = [&] {
        const auto [begin, end] = component(series, "", 200);
        std::string event = replaced(series.substr(begin, end - begin), "\r\nSEQUENCE:", "\r\nSEQUENCE:9");
        return head + replaced(event, "\r\nSUMMARY:", "\r\nSUMMARY:Newer ") + tail;
    }();
    const Folder before{{"a.ics", series}, {"b.ics", overrides}};
    const struct {
        const char* name;
        Folder after;
    } changes[] = {
        {"a series whose overrides are in the other file",
         {{"a.ics", renamed(series, "RRULE", 2)}, {"b.ics", overrides}}},
        {"an override of a series in the other file",
         {{"a.ics", series}, {"b.ics", renamed(overrides, "", 3)}}},
        {"both files", {{"a.ics", renamed(series, "", 300)}, {"b.ics", renamed(overrides, "", 1)}}},
        {"a file added", {{"a.ics", series}, {"b.ics", overrides}, {"c.ics", newer}}},
        {"a file removed", {{"a.ics", series}}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        expectAsFirstRead({before, change.after}, (&change - changes) % 2 == 0);
    }
}

// A single event sent twice, each time with its long UID folded and a
// folded line after it (whose joining reuses the first's buffer): the
// deferred copies still know their UID, so the newer SEQUENCE alone counts
// (a UID left pointing into the joining buffer is read after it is freed).
TEST(FastPath, AResentEventWithAFoldedUidCountsOnceBothWays) {
    std::string body;
    for (int sequence : {2, 1}) {
        body += "BEGIN:VEVENT\nUID:"
                "040000008200E00074C5B7101A82E0080000000010F2A1C1D2E3F4A5B6C7D8E9F00112233\n"
                " 44556677@example.com\nSEQUENCE:" +
                std::to_string(sequence) + "\nDTSTART:20081105T090000Z\nSUMMARY:Version " +
                std::to_string(sequence) +
                "\nDESCRIPTION:A description long enough to be folded, so that the joining of\n its lines "
                "writes over what the UID's joining wrote\nEND:VEVENT\n";
    }
    const Answers answers =
        expectSameAnswers(storetest::calendarText(body), "Europe/Berlin", queriesAround(2008, 11, 5, false));
    ASSERT_EQ(answers.rows[2].size(), 1u);
    EXPECT_EQ(std::get<2>(answers.rows[2][0]), "Version 2");
}

// Series that begin long before the months asked, one for each kind of
// rule part, counted or not: beginning near the range must give what
// stepping there from DTSTART gives.
TEST(FastPath, SeriesOfEveryRulePartGiveTheSameAnswersBothWays) {
    // With COUNT, a start near the range still has to know how many instances went before. The
    // last rule steps a day and a minute at a time, so its 1500 instances from March 2005 reach
    // into April 2009 and the months asked lie inside the count.
    const char* const rules[] = {
        "FREQ=YEARLY;BYWEEKNO=1,2,53;BYDAY=MO,TU",
        "FREQ=YEARLY;BYYEARDAY=-1,100,200;COUNT=20",
        "FREQ=YEARLY;BYMONTH=11;BYDAY=-1SU,1MO",
        "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=9",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2;COUNT=40",
        "FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=-1,-2,15",
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,TH,TH;WKST=SU;COUNT=100",
        "FREQ=DAILY;BYMONTHDAY=-1,-2;COUNT=50",
        "FREQ=DAILY;INTERVAL=9;BYHOUR=9,18",
        "FREQ=HOURLY;BYHOUR=3,6;INTERVAL=7",
        "FREQ=HOURLY;INTERVAL=5;BYMINUTE=0,20,40;BYSETPOS=-2,3;COUNT=9000",
        "FREQ=MINUTELY;INTERVAL=997;BYDAY=SA",
        "FREQ=MINUTELY;INTERVAL=1441;COUNT=1500",
    };
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    int number = 0;
    for (const char* rule : rules) {
        // A floating time, a time in a zone and a date. The second is 23:30 on New Year's Eve in
        // New York, which is 05:30 on 1 January in Berlin, so day and year change in conversion.
        // Thirteen rules with three starts make 39 series.
        for (const char* start : {"DTSTART:20050302T101500", "DTSTART;TZID=America/New_York:20061231T233000",
                                  "DTSTART;VALUE=DATE:20070101"}) {
            ++number;
            text += "BEGIN:VEVENT\r\nUID:" + std::to_string(number) + "\r\n" + start + "\r\nRRULE:" + rule +
                    "\r\nSUMMARY:Series " + std::to_string(number) + "\r\nEND:VEVENT\r\n";
        }
    }
    text += "END:VCALENDAR\r\n";
    // Berlin changes to and from summer time and Tokyo does not.
    for (const char* zone : {"Europe/Berlin", "Asia/Tokyo"}) {
        SCOPED_TRACE(zone);
        const Answers answers = expectSameAnswers(text, zone, queriesAround(2008, 11, 5, false));
        EXPECT_GT(answers.rows[0].size(), 100u);
    }
}

// A case's own range first, then the questions around its first day.
void expectSameAnswersForCase(const std::string& body, const std::string& zone, double from, double to) {
    const pim::CivilTime day = pim::civilFromWall(*pim::wallFromOleDate(from));
    std::vector<Query> queries = queriesAround(int(day.year), day.month, day.day, true);
    queries.insert(queries.begin(), {*pim::wallFromOleDate(from), *pim::wallFromOleDate(to), true});
    expectSameAnswers(storetest::calendarText(body), zone, queries);
}

TEST(FastPath, EveryReadingCaseGivesTheSameAnswersBothWays) {
    for (const readingcases::Case& c : readingcases::kCases) {
        SCOPED_TRACE(c.name);
        expectSameAnswersForCase(readingcases::bodyOf(c), c.zone, c.from, c.to);
    }
}

TEST(FastPath, EveryExportedCalendarCaseGivesTheSameAnswersBothWays) {
    for (const exportedcases::Case& c : exportedcases::kCases) {
        SCOPED_TRACE(c.name);
        expectSameAnswersForCase(c.body, c.zone, c.from, c.to);
    }
}

// Series that wait for a query, in what they share with components read with
// the file: overrides (of one instance or every later one), newer and older
// versions, instances that only an RDATE brings into the range or an EXDATE
// takes out of it.
TEST(FastPath, SeriesThatWaitGiveTheSameAnswersBothWays) {
    const char* const weekly = "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Europe/Berlin:20081103T090000\n"
                               "DURATION:PT1H\nRRULE:FREQ=WEEKLY;COUNT=6\nSUMMARY:Weekly\nEND:VEVENT\n";
    const std::string overrideOf = "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;TZID=Europe/Berlin:20081110T090000\n"
                                   "DTSTART;TZID=Europe/Berlin:20081111T170000\nEND:VEVENT\n";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"an override of a waiting series", std::string(weekly) + overrideOf},
        {"an override before its series in the file", overrideOf + weekly},
        {"an override of every later instance",
         std::string(weekly) +
             "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:"
             "20081117T090000\nDTSTART;TZID=Europe/Berlin:20081127T140000\nSUMMARY:Moved on\n"
             "END:VEVENT\n"},
        {"an override whose series was broken and read with the file",
         "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Europe/Berlin:20081103T090000\nDTEND:soon\n"
         "RRULE:FREQ=WEEKLY;COUNT=6\nSUMMARY:Weekly\nEND:VEVENT\n" +
             overrideOf},
        {"an override with a broken line of a waiting series",
         std::string(weekly) +
             "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;TZID=Europe/Berlin:20081117T090000\nDTEND:soon\n"
             "DTSTART;TZID=Europe/Berlin:20081118T170000\nSUMMARY:Broken\nEND:VEVENT\n"},
        {"an override sent again, the newer one broken",
         std::string(weekly) + overrideOf +
             "BEGIN:VEVENT\nUID:w\nSEQUENCE:3\nRECURRENCE-ID:20081110T080000Z\nDTEND:soon\n"
             "DTSTART;TZID=Europe/Berlin:20081112T170000\nSUMMARY:Newer\nEND:VEVENT\n"},
        {"an override moved far from its series, which lends it subject and length",
         std::string(weekly) + "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID;TZID=Europe/Berlin:20081110T090000\n"
                               "DTSTART;TZID=Europe/Berlin:20090305T170000\nEND:VEVENT\n"},
        {"a waiting series newer than a broken version",
         "BEGIN:VEVENT\nUID:w\nSEQUENCE:1\nDTSTART:20081104T090000Z\nDTEND:soon\nRRULE:FREQ=DAILY\n"
         "SUMMARY:Old\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:w\nSEQUENCE:2\nDTSTART:20081105T100000Z\nRRULE:FREQ=DAILY;COUNT=3\n"
         "SUMMARY:New\nEND:VEVENT\n"},
        {"a waiting series older than a broken version",
         "BEGIN:VEVENT\nUID:w\nDTSTAMP:20080101T000000Z\nDTSTART:20081105T100000Z\nRRULE:FREQ=DAILY\n"
         "SUMMARY:Old\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:w\nDTSTAMP:20080201T000000Z\nDTSTART:20081104T090000Z\nDTEND:soon\n"
         "RRULE:FREQ=DAILY;COUNT=3\nSUMMARY:New\nEND:VEVENT\n"},
        {"a single event sent again as a series",
         "BEGIN:VEVENT\nUID:w\nDTSTART:20081105T100000Z\nSUMMARY:Once\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:w\nSEQUENCE:1\nDTSTART:20081105T100000Z\nRRULE:FREQ=DAILY;COUNT=3\n"
         "SUMMARY:Thrice\nEND:VEVENT\n"},
        {"a series long over but for an RDATE in another zone",
         "BEGIN:VEVENT\nUID:r\nDTSTART;TZID=Europe/Berlin:19990105T233000\nDURATION:PT2H\n"
         "RRULE:FREQ=DAILY;UNTIL=19990110T000000Z\nRDATE;TZID=Pacific/Auckland:20081106T090000\n"
         "RDATE;VALUE=PERIOD:20081105T230000Z/20081108T000000Z\nSUMMARY:Again\nEND:VEVENT\n"},
        {"an EXDATE taking out the only instance of the range",
         "BEGIN:VEVENT\nUID:x\nDTSTART;TZID=Europe/Berlin:20080105T090000\nRRULE:FREQ=MONTHLY;COUNT=24\n"
         "EXDATE;TZID=America/New_York:20081105T030000\nSUMMARY:Monthly\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:d\nDTSTART:20070105T090000Z\nRRULE:FREQ=YEARLY\nRRULE:FREQ=MONTHLY;"
         "BYMONTHDAY=5;COUNT=30\nEXDATE;VALUE=DATE:20081105\nSUMMARY:Two rules\nEND:VEVENT\n"},
        {"series that end before the range or start after it",
         "BEGIN:VEVENT\nUID:a\nDTSTART:20070101T090000Z\nRRULE:FREQ=WEEKLY;UNTIL=20081104T085959Z\n"
         "SUMMARY:Until\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20081001\nRRULE:FREQ=DAILY;COUNT=35\nSUMMARY:Counted\n"
         "END:VEVENT\n"
         "BEGIN:VEVENT\nUID:c\nDTSTART:20081106T000000Z\nRRULE:FREQ=DAILY\nSUMMARY:Later\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:e\nDTSTART:20000101T090000Z\nRRULE:FREQ=DAILY;COUNT=4000\nSUMMARY:Long\n"
         "END:VEVENT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* zone : {"Europe/Berlin", "Pacific/Auckland"}) {
            expectSameAnswersForCase(c.body, zone, storetest::dayNumber(2008, 11, 5),
                                     storetest::dayNumber(2008, 11, 6));
            // Asked first about a day no instance of a series reaches.
            expectSameAnswersForCase(c.body, zone, storetest::dayNumber(2009, 3, 5),
                                     storetest::dayNumber(2009, 3, 6));
        }
    }
}

TEST(FastPath, SeriesOutsideEveryAskedRangeStayUnparsed) {
    const std::string text = storetest::calendarText(
        "BEGIN:VEVENT\nUID:until\nDTSTART:20070101T090000Z\nRRULE:FREQ=WEEKLY;UNTIL=20080101T000000Z\n"
        "SUMMARY:Over\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:count\nDTSTART:20080101T090000Z\nRRULE:FREQ=MONTHLY;COUNT=6\nSUMMARY:Over\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:later\nDTSTART:20090101T090000Z\nRRULE:FREQ=DAILY\nSUMMARY:Later\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:open\nDTSTART:20070101T090000Z\nRRULE:FREQ=DAILY\nSUMMARY:Open\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:rdate\nDTSTART:20070101T090000Z\nRDATE:20081110T090000Z\nSUMMARY:Rdate\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:until\nRECURRENCE-ID:20070108T090000Z\nDTSTART:20061220T090000Z\nEND:VEVENT\n");
    std::ostringstream warnings;
    auto file = pim::readCalendarText(text, "series.ics", warnings);
    pim::Calendar calendar({file});
    const auto device = pim::systemZone("Europe/Berlin");
    auto waiting = [&] {
        std::vector<std::string> uids;
        for (size_t i = 0; i < file->size(); ++i)
            if (file->isDeferredSeries(i)) uids.emplace_back(file->identity(i).uid);
        return uids;
    };
    ASSERT_EQ(waiting().size(), 5u) << "nothing is parsed before a query";
    const int64_t november = pim::wallSeconds(2008, 11, 1, 0, 0, 0);
    EXPECT_EQ(calendar.query(device, november, pim::wallSeconds(2008, 12, 1, 0, 0, 0), true).size(), 31u);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"until", "count", "later"}));
    EXPECT_EQ(calendar.query(device, november, november + 86400, false).size(), 0u);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"until", "count", "later"}));
    EXPECT_EQ(
        calendar
            .query(device, pim::wallSeconds(2009, 1, 1, 0, 0, 0), pim::wallSeconds(2009, 1, 2, 0, 0, 0), true)
            .size(),
        2u);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"until", "count"}));
    // The override is handed out with what its series lends it.
    const auto moved = calendar.query(device, pim::wallSeconds(2006, 12, 20, 0, 0, 0),
                                      pim::wallSeconds(2006, 12, 21, 0, 0, 0), true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(*moved[0].subject, u"Over");
    EXPECT_EQ(waiting(), (std::vector<std::string>{"count"}));
}

// A small calendar as programs write it: a zone, a folded subject beyond
// ASCII, a series with an override; each line end and encoding reads it
// alike.
TEST(FastPath, EveryLineEndAndEncodingGivesTheSameAnswersBothWays) {
    const std::string crlf = storetest::calendarText(
        std::string(readingcases::kWindowsZone) +
        "BEGIN:VEVENT\nUID:1\nDTSTART;TZID=W. Europe Standard Time:20081105T090000\nDTEND;TZID=W. Europe "
        "Standard Time:20081105T100000\nRRULE:FREQ=DAILY;COUNT=3\nSUMMARY:Caf\xc3\xa9 \xf0\x9f\x8e\x82 with "
        "a "
        "subject folded\n  onto a second line\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:1\nRECURRENCE-ID;TZID=W. Europe Standard Time:20081106T090000\nDTSTART;TZID=W. "
        "Europe Standard Time:20081106T140000\nSUMMARY:Moved\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:2\nDTSTART:20081105T120000Z\nSUMMARY:Plain\nEND:VEVENT\n");
    const std::vector<Query> queries = queriesAround(2008, 11, 5, true);
    const Answers reference = expectSameAnswers(crlf, "Europe/Berlin", queries);
    ASSERT_EQ(reference.warnings, "");
    ASSERT_EQ(reference.rows[2].size(), 2u);
    EXPECT_EQ(std::get<2>(reference.rows[2][0]),
              "Caf\xc3\xa9 \xf0\x9f\x8e\x82 with a subject folded onto a second line");
    const std::string lf = replaced(crlf, "\r\n", "\n");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", lf},
        {"CR alone", replaced(lf, "\n", "\r")},
        {"CR alone, no line end at the end", replaced(lf, "\n", "\r").substr(0, crlf.size() - 1)},
        {"CR LF and LF mixed", replaced(crlf, "VERSION:2.0\r\n", "VERSION:2.0\n")},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + crlf},
        {"UTF-16, little-endian", utf16(crlf, false)},
        {"UTF-16, big-endian", utf16(crlf, true)},
        {"UTF-16 with CR alone", utf16(replaced(lf, "\n", "\r"), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers answers = expectSameAnswers(c.text, "Europe/Berlin", queries);
        EXPECT_EQ(answers.warnings, "");
        EXPECT_EQ(answers.rows, reference.rows);
    }
}

// A file the reader finds no calendar in says so; what events it has are
// still read.
TEST(FastPath, AFileWithNoVcalendarSaysSoBothWays) {
    const std::string event =
        "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20081105T090000\r\nSUMMARY:Bare\r\nEND:VEVENT\r\n";
    const struct {
        const char* name;
        std::string text;
        size_t occurrences;
    } cases[] = {
        {"empty", "", 0},
        {"plain text", "Dentist on Wednesday at nine\n", 0},
        {"UTF-16 without a byte-order mark", utf16(storetest::calendarText(""), false, false), 0},
        {"an event outside any VCALENDAR", event, 1},
    };
    const std::vector<Query> queries = queriesAround(2008, 11, 5, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers answers = expectSameAnswers(c.text, "UTC", queries);
        EXPECT_EQ(answers.warnings, "seeded.ics: no VCALENDAR in this file\n");
        EXPECT_EQ(answers.rows[2].size(), c.occurrences);
    }
}

// A range read as a stream, a slice at a time, gives what one query of it
// gives, both ways: around the autumn change-over too, where a zoned series
// of minutes starts its instances out of their frame's order.
TEST(FastPath, AStreamedRangeGivesWhatOneQueryGivesBothWays) {
    const std::string text = storetest::generatedCalendar(20081105u, 300) +
                             storetest::calendarText("BEGIN:VEVENT\nUID:m\nDTSTART;TZID=America/New_York:"
                                                     "20081020T000000\nRRULE:FREQ=MINUTELY;INTERVAL=7\n"
                                                     "SUMMARY:Minutes\nEND:VEVENT\n");
    const pim::ZonePtr device = pim::systemZone("Europe/Berlin");
    const struct {
        int64_t from, to;
    } ranges[] = {
        {pim::wallSeconds(2008, 10, 25, 0, 0, 0), pim::wallSeconds(2008, 10, 28, 0, 0, 0)},
        {pim::wallSeconds(2008, 11, 1, 0, 0, 0), pim::wallSeconds(2009, 1, 1, 0, 0, 0)},
        {pim::wallSeconds(2007, 1, 1, 0, 0, 0), pim::wallSeconds(2008, 11, 1, 0, 0, 0)},
    };
    for (bool fast : {true, false}) {
        FastPath mode(fast);
        std::ostringstream warnings;
        auto calendar = std::make_shared<const pim::Calendar>(
            std::vector{pim::readCalendarText(text, "streamed.ics", warnings)});
        for (const auto& range : ranges) {
            SCOPED_TRACE(iso(range.from) + (fast ? ", fast path" : ", worked out afresh"));
            std::vector<Row> asked, streamed;
            for (const pim::Occurrence& o : calendar->query(device, range.from, range.to, true))
                asked.emplace_back(iso(o.start), iso(o.end), wce::narrow(o.subject->c_str()), o.allDay,
                                   o.order);
            pim::OccurrenceStream stream(calendar, device, range.from, range.to);
            for (pim::Occurrence o; stream.next(o);)
                streamed.emplace_back(iso(o.start), iso(o.end), wce::narrow(o.subject->c_str()), o.allDay,
                                      o.order);
            EXPECT_GT(asked.size(), 500u);
            EXPECT_TRUE(streamed == asked) << streamed.size() << " streamed, " << asked.size() << " asked";
        }
    }
}

TEST(FastPath, EventsOutsideEveryAskedRangeStayUnparsed) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (int month = 1; month <= 12; ++month)
        text += "BEGIN:VEVENT\r\nUID:" + std::to_string(month) + "\r\nDTSTART:2008" +
                (month < 10 ? "0" : "") + std::to_string(month) +
                "05T090000Z\r\nSUMMARY:Monthly\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    std::ostringstream warnings;
    auto file = pim::readCalendarText(text, "months.ics", warnings);
    pim::Calendar calendar({file});
    const auto device = pim::systemZone("Europe/Berlin");
    // Looks at the file afresh on each call. The events were written in month order, so index + 1
    // is the month.
    auto deferred = [&] {
        std::vector<int> months;
        for (size_t i = 0; i < file->size(); ++i)
            if (file->isDeferred(i)) months.push_back(int(i) + 1);
        return months;
    };
    ASSERT_EQ(deferred().size(), 12u) << "nothing is parsed before a query";
    const int64_t november = pim::wallSeconds(2008, 11, 1, 0, 0, 0);
    EXPECT_EQ(calendar.query(device, november, pim::wallSeconds(2009, 1, 1, 0, 0, 0), true).size(), 2u);
    const std::vector<int> rest{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(deferred(), rest) << "only the events near November and December (and so 5 October) are parsed";
    // Five days from 1 November end at midnight before the 6th, so they hold the event of the 5th,
    // at 10:00 in Berlin. It was parsed by the query before, hence the unchanged list below.
    EXPECT_EQ(calendar.query(device, november, november + 86400 * 5, true).size(), 1u);
    EXPECT_EQ(deferred(), rest);
}

// A first look that lets a component wait must be right: the reader then
// reads it without a problem, starting when the first look said, and every
// instance of a series lies within the bounds the first look gave it.
TEST(FastPath, AnEventTakenForPlainReadsWithoutAProblem) {
    const std::string plainEvent =
        "BEGIN:VEVENT\r\nUID:u-1\r\nDTSTAMP:20080101T000000Z\r\n"
        "DTSTART;TZID=Europe/Berlin:20081105T093000\r\nDTEND;TZID=Europe/Berlin:20081105T1"
        "03000\r\nDURATION:PT1H\r\nSUMMARY:Plain\\, mostly\r\nX-NOTE:x\r\nSEQUENCE:2\r\n"
        "END:VEVENT\r\n";
    const std::string series =
        "BEGIN:VEVENT\r\nUID:s-1\r\nDTSTART;TZID=Europe/Berlin:20081105T093000\r\n"
        "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=12;BYDAY=WE,FR\r\nRRULE:FREQ=MONTHLY;UNTIL=20090301T0"
        "00000Z\r\nRDATE;TZID=America/New_York:20100105T120000,20100106T120000\r\nRDATE;VALUE=PERIOD:"
        "20110101T100000Z/PT3H\r\nEXDATE:20081107T083000Z,20081112T083000Z\r\nSUMMARY:Series\r\n"
        "END:VEVENT\r\n";
    const std::string alphabet = "\r\n \\;:,=\"-/TZ0123456789VDATE+PWHMSX\x80\xc3\xa9\xff";
    const auto device = pim::systemZone("Europe/Berlin");
    std::mt19937 random(5545);
    const std::string override =
        "BEGIN:VEVENT\r\nUID:s-1\r\nRECURRENCE-ID;TZID=America/New_York:20081105T033000\r\n"
        "DTSTART;TZID=Europe/Berlin:20081106T093000\r\nSEQUENCE:4\r\nEND:VEVENT\r\n";
    for (const std::string& base : {plainEvent, series, override}) {
        int waiting = 0;
        for (int round = 0; round < 3000; ++round) {
            std::string text = base;
            for (int edit = 1 + int(random() % 3); edit > 0; --edit) {
                const size_t at = 13 + random() % (text.size() - 25);
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(at, 1, c);
                    break;
                default:
                    text.erase(at, 1);
                }
            }
            // The first look sees the text as the reader has it, a CR alone
            // ending a line, and only whole components.
            text = pim::calendarText(text);
            if (!text.ends_with("\nEND:VEVENT\r\n")) continue;
            const pim::EventFacts facts =
                pim::eventFacts(text, [](const std::string& tzid) { return pim::systemZone(tzid).get(); });
            if (!facts.deferrable) continue;
            ++waiting;
            FastPath mode(false);
            std::ostringstream warnings;
            auto file =
                pim::readCalendarText("BEGIN:VCALENDAR\r\n" + text + "END:VCALENDAR\r\n", "m.ics", warnings);
            ASSERT_EQ(warnings.str(), "") << "taken for plain:\n" << text;
            ASSERT_EQ(file->size(), 1u) << text;
            const pim::Event& event = *file->event(0);
            EXPECT_EQ(event.start.wall, facts.writtenStart) << text;
            EXPECT_EQ(event.recurring(), facts.recurring) << text;
            ASSERT_EQ(event.isOverride, facts.isOverride) << text;
            if (event.isOverride) {
                EXPECT_EQ(event.recurrenceId.wall, facts.recurrenceId.wall) << text;
                EXPECT_EQ(event.recurrenceId.anchor, facts.recurrenceId.anchor) << text;
                EXPECT_FALSE(event.thisAndFuture) << text;
            }
            if (!facts.recurring) continue;
            pim::Calendar calendar({file});
            const int64_t from = pim::wallSeconds(1900, 1, 1, 0, 0, 0),
                          to = pim::wallSeconds(2100, 1, 1, 0, 0, 0);
            for (const pim::Occurrence& o : calendar.query(device, from, to, true)) {
                // Within the day and a half between the device's clock and the series' own.
                EXPECT_GE(o.start, facts.earliest + 129600) << text;
                if (facts.latest != pim::EventFacts::kOpenEnded) {
                    EXPECT_LE(o.start, facts.latest - 129600) << text;
                }
            }
        }
        EXPECT_GT(waiting, 100) << "too few mutations kept the event waiting to show anything";
    }
}

// A file changed again and again, every event each time but the first and,
// every second time, the one of that round's number: those keep pointing at
// the lines the first version, and the one before, read; what no version
// points at any more goes, and lines held by little are copied together. Each version must
// still give what a first read of it gives.
TEST(FastPath, AFileChangedManyTimesGivesWhatAFirstReadOfItGives) {
    const std::vector<Query> queries = queriesAround(2008, 11, 5, false);
    const pim::ZonePtr device = pim::systemZone("Europe/Berlin");
    FastPath mode(true);
    std::string text = exportedCalendar(600, 7);
    std::ostringstream first;
    auto file = pim::readCalendarText(text, "seeded.ics", first);
    auto calendar = std::make_unique<pim::Calendar>(std::vector{file});
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        size_t events = 0;
        for (size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
             at = text.find("BEGIN:VEVENT", at + 1))
            ++events;
        for (int nth = int(events) - 1; nth > 0; --nth)
            if (nth != round || round % 2 == 0) text = renamed(text, "", nth);
        // The old version is asked about first, so that some of what is
        // taken over has been parsed.
        calendar->query(device, queries[0].from, queries[0].to, true);
        std::ostringstream again;
        auto next = pim::readCalendarText(text, "seeded.ics", again, file.get());
        calendar = std::make_unique<pim::Calendar>(std::vector{next}, calendar.get());
        file = next;
        Answers reused = ask(*calendar, "Europe/Berlin", queries);
        reused.warnings = again.str();
        const Answers cold = answer(text, false, "Europe/Berlin", queries);
        EXPECT_EQ(reused.warnings, cold.warnings);
        ASSERT_EQ(reused.rows.size(), cold.rows.size());
        for (size_t i = 0; i < cold.rows.size(); ++i) {
            SCOPED_TRACE("query " + std::to_string(i));
            EXPECT_EQ(reused.rows[i], cold.rows[i]);
        }
        EXPECT_GT(cold.rows[0].size(), 100u);
    }
}

// Versions of one event, the one that counts first, each parsed by a query
// before their file changes; then a version that counts less is added. The
// versions are chosen again, and what tells them apart (SEQUENCE, DTSTAMP,
// LAST-MODIFIED) must be known of the parsed ones as of the others: the new
// calendar must give what a first read of the new text gives.
TEST(FastPath, VersionsParsedBeforeTheirFileChangedAreChosenAsAFirstReadChoosesThem) {
    const auto version = [](const std::string& tells, const std::string& subject) {
        return "BEGIN:VEVENT\nUID:resent@example.com\n" + tells +
               "\nDTSTART:20081105T090000Z\nDTEND:20081105T100000Z\nSUMMARY:" + subject + "\nEND:VEVENT\n";
    };
    const struct {
        const char* name;
        std::string counts, less, least;
    } cases[] = {
        {"by SEQUENCE", "SEQUENCE:3", "SEQUENCE:2", "SEQUENCE:1"},
        {"by DTSTAMP", "DTSTAMP:20081103T000000Z", "DTSTAMP:20081102T000000Z", "DTSTAMP:20081101T000000Z"},
        {"by LAST-MODIFIED", "DTSTAMP:20080101T000000Z\nLAST-MODIFIED:20081103T000000Z",
         "DTSTAMP:20080101T000000Z\nLAST-MODIFIED:20081102T000000Z", "DTSTAMP:20080101T000000Z"},
    };
    const std::vector<Query> queries = queriesAround(2008, 11, 5, false);
    const pim::ZonePtr device = pim::systemZone("Europe/Berlin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FastPath mode(true);
        const std::string body = version(c.counts, "Counts") + version(c.less, "Less");
        const std::string before = storetest::calendarText(body);
        const std::string after = storetest::calendarText(body + version(c.least, "Least"));
        std::ostringstream first, again;
        auto previous = pim::readCalendarText(before, "seeded.ics", first);
        auto previousCalendar = std::make_unique<pim::Calendar>(std::vector{previous});
        for (const Query& query : queries)
            previousCalendar->query(device, query.from, query.to, query.expand);
        for (size_t i = 0; i < previous->size(); ++i)
            ASSERT_NE(previous->event(i), nullptr);
        auto file = pim::readCalendarText(after, "seeded.ics", again, previous.get());
        auto calendar = std::make_unique<pim::Calendar>(std::vector{file}, previousCalendar.get());
        const Answers reused = ask(*calendar, "Europe/Berlin", queries);
        const Answers cold = answer(after, false, "Europe/Berlin", queries);
        ASSERT_EQ(cold.rows[2].size(), 1u);
        EXPECT_EQ(std::get<2>(cold.rows[2][0]), "Counts");
        EXPECT_EQ(reused.rows, cold.rows);
    }
}

} // namespace
