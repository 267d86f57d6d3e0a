// Every allocation of a text that the item and the store make, and every font,
// pen and icon the item makes, failed in turn through today-host: whichever
// one runs out, the host still learns the item's height, the item keeps
// drawing both views, and nothing is left alive at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "item_in_host.h"
#include "occurrences.h"
#include "png_reader.h"

namespace {

// Today is Wednesday 5 November 2008, 10:00: a started and a coming
// appointment today, a timed and an all-day one tomorrow, and a weekly series
// and a single event that mark both months.
const char kCalendar[] = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//VarnoToday tests//EN
BEGIN:VEVENT
UID:standup@test
DTSTART:20081105T090000Z
DTEND:20081105T091500Z
SUMMARY:Stand-up
END:VEVENT
BEGIN:VEVENT
UID:review@test
DTSTART:20081105T140000Z
DTEND:20081105T150000Z
SUMMARY:Design review
END:VEVENT
BEGIN:VEVENT
UID:dentist@test
DTSTART:20081106T083000Z
DTEND:20081106T090000Z
SUMMARY:Dentist
END:VEVENT
BEGIN:VEVENT
UID:holiday@test
DTSTART;VALUE=DATE:20081106
SUMMARY:Holiday
END:VEVENT
BEGIN:VEVENT
UID:choir@test
DTSTART:20081103T180000Z
DTEND:20081103T190000Z
RRULE:FREQ=WEEKLY;COUNT=8
SUMMARY:Choir
END:VEVENT
BEGIN:VEVENT
UID:concert@test
DTSTART:20081217T200000Z
DTEND:20081217T220000Z
SUMMARY:Concert
END:VEVENT
END:VCALENDAR
)";

constexpr int kItemHeight = 85;
constexpr int kScreenWidth = 240;

// The shots the scenario takes, by name: each view twice, with a paint between
// the two, and the list once more after the second reload.
const char* const kShots[] = {"months-1",   "months-2",   "brief-1", "brief-2",
                              "extended-1", "extended-2", "later"};
constexpr size_t kListShots = 5;
// Indexes of the shots taken twice of one view with nothing but a paint between.
constexpr std::pair<size_t, size_t> kRepaintedPairs[] = {{0, 1}, {2, 3}, {4, 5}};

// What one run of the scenario showed.
struct Outcome {
    ProcessResult result;
    std::string log;
    std::vector<PngPicture> shots; // in the order of kShots; empty where no shot was written

    bool sameAs(const Outcome& other) const {
        if (result.exitCode != other.result.exitCode || events() != other.events() || log != other.log)
            return false;
        for (size_t i = 0; i < shots.size(); ++i)
            if (!sameShot(i, other)) return false;
        return true;
    }
    // The events without the report of the armed faults, whose counts differ
    // from run to run.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> kept;
        for (auto& event : result.events())
            if (event.value("event", "") != "faults") kept.push_back(std::move(event));
        return kept;
    }
    bool sameShot(size_t i, const Outcome& other) const { return sameShot(i, other, i); }
    bool sameShot(size_t i, const Outcome& other, size_t j) const { return shots[i] == other.shots[j]; }
    size_t storeQueries() const {
        size_t n = 0;
        for (const auto& event : result.events())
            if (event.value("event", "") == "store-query") ++n;
        return n;
    }
    size_t logLines() const { return occurrences(log, "\r\n"); }
};

// Loads and paints the next month, toggles to the brief list, makes it the
// extended one through Settings, and reloads after the refresh interval; a
// shot follows every paint.
Outcome runScenario(const std::string& fail) {
    TempDevice device;
    const std::string calendar = (device.path() / "calendar.ics").string();
    std::ofstream(calendar) << kCalendar;
    auto shotPath = [&](const char* name) { return (device.path() / (std::string(name) + ".png")).string(); };
    std::vector<std::string> commands = {
        "query",     "item-shot months-1",   "paint",       "item-shot months-2",
        "tap 10 45", "item-shot brief-1",    "paint",       "item-shot brief-2",
        "tap 10 65", "dialog click 1004",    "dialog done", "item-shot extended-1",
        "paint",     "item-shot extended-2", "advance 6m",  "query",
        "paint",     "item-shot later"};
    std::vector<std::string> options = {"--calendar", calendar, "--trace", "store"};
    if (!fail.empty()) options.insert(options.end(), {"--fail", fail});
    Outcome outcome;
    outcome.result = runItemInHost(device, withShotsIn(commands, device.path()), options);
    outcome.log = TempDevice::read(device.file("caltoday.log"));
    for (const char* name : kShots) {
        PngPicture picture;
        std::string error;
        if (!readPng(shotPath(name), &picture, &error)) picture = PngPicture{};
        outcome.shots.push_back(std::move(picture));
    }
    return outcome;
}

// What holds wherever the allocation failed. A failed paint spoils that
// paint alone: of two shots of a view with a repaint between, either both
// show the same (the failure, if any, was in what they draw) or one of them
// is what the run without the failure showed.
void expectTheItemSurvives(const Outcome& outcome, const Outcome& unfailed) {
    EXPECT_EQ(outcome.result.exitCode, 0) << outcome.result.err;
    std::vector<long> heightReplies = replies(outcome.result, 1267);
    ASSERT_EQ(heightReplies.size(), 2u) << "both queries answered\n" << outcome.result.out;
    EXPECT_EQ(heightReplies.front(), 1) << "the first query reports the height\n" << outcome.result.out;
    for (size_t i = 0; i < outcome.shots.size(); ++i)
        EXPECT_TRUE(outcome.shots[i].width == kScreenWidth && outcome.shots[i].height == kItemHeight)
            << "item shot '" << kShots[i] << "' is " << outcome.shots[i].width << "x"
            << outcome.shots[i].height << ", expected " << kScreenWidth << "x" << kItemHeight;
    if (&outcome != &unfailed) {
        for (auto [first, second] : kRepaintedPairs) {
            EXPECT_TRUE(outcome.sameShot(first, outcome, second) || outcome.sameShot(first, unfailed) ||
                        outcome.sameShot(second, unfailed))
                << "the shots '" << kShots[first] << "' and '" << kShots[second]
                << "' differ from each other and from the run without the failure";
        }
    }
    expectNoLeaks(outcome.result);
}

struct SweptCall {
    const char* name;   // failed once, at its Nth call, for each N in turn
    const char* always; // failed at every call throughout the run, or empty
    // The fewest calls of `name` that the unfailed run can have made.
    size_t (*fewestCalls)(const Outcome& unfailed);
};

// Two texts for every store query (sort key and restriction).
size_t textsOfQueries(const Outcome& o) { return 2 * o.storeQueries(); }
// One date text for every log line.
size_t datesOfLines(const Outcome& o) { return o.logLines(); }
// Without date texts every log line makes its fallback text as well.
size_t textsOfQueriesAndLines(const Outcome& o) { return 2 * o.storeQueries() + o.logLines(); }
// At least one month title's font for every shot.
size_t onePerShot(const Outcome&) { return std::size(kShots); }
// The dashed line above "Tomorrow" in every shot of the list.
size_t onePerListShot(const Outcome&) { return kListShots; }
// The three tool icons, loaded once.
size_t toolIcons(const Outcome&) { return 3; }

void PrintTo(const SweptCall& call, std::ostream* out) {
    *out << call.name << ":N" << (call.always[0] ? std::string(" with ") + call.always + " failing" : "");
}

class OutOfMemorySweep : public ::testing::TestWithParam<SweptCall> {};

TEST_P(OutOfMemorySweep, EachFailedAllocationLeavesTheItemWhole) {
    const SweptCall call = GetParam();
    const std::string always = call.always;
    const Outcome unfailed = runScenario(always);
    {
        SCOPED_TRACE("--fail " + always);
        expectTheItemSurvives(unfailed, unfailed);
    }
    ASSERT_FALSE(HasFailure());

    // Past the scenario's last call the fault fails nothing and the run is the
    // same as the unfailed one: that ends the sweep. A failure can also change
    // nothing the run shows (a title font the previous title left selected, a
    // string of the store the item never asks for), so the end is taken only
    // after a few such runs in a row, where failing every call from N on
    // changes nothing either.
    constexpr int kLimit = 500, kQuietRunsBeforeTheEnd = 4;
    auto failing = [&](int from, int to) {
        std::string spec = always;
        for (int i = from; i <= to; ++i)
            spec += (spec.empty() ? "" : ",") + std::string(call.name) + ":" + std::to_string(i);
        return spec;
    };
    int n = 1, quietRuns = 0;
    for (; n < kLimit; ++n) {
        const std::string fail = failing(n, n);
        const Outcome outcome = runScenario(fail);
        if (outcome.sameAs(unfailed)) {
            if (++quietRuns < kQuietRunsBeforeTheEnd) continue;
            if (runScenario(failing(n - kQuietRunsBeforeTheEnd + 1, kLimit)).sameAs(unfailed)) break;
            quietRuns = 0;
            continue;
        }
        quietRuns = 0;
        SCOPED_TRACE("--fail " + fail);
        expectTheItemSurvives(outcome, unfailed);
        if (HasFailure()) return;
    }
    ASSERT_LT(n, kLimit) << "every N up to " << kLimit << " changed the run";
    const size_t swept = size_t(n - kQuietRunsBeforeTheEnd);
    EXPECT_GE(swept, call.fewestCalls(unfailed)) << "the sweep ended at " << call.name << ":" << swept + 1
                                                 << ", before the calls the scenario must make";
    RecordProperty("swept", int(swept));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OutOfMemorySweep,
    ::testing::Values(SweptCall{"SysAllocString", "", textsOfQueries},
                      SweptCall{"VarBstrFromDate", "", datesOfLines},
                      SweptCall{"SysAllocString", "VarBstrFromDate", textsOfQueriesAndLines},
                      SweptCall{"CreateFontIndirectW", "", onePerShot},
                      SweptCall{"CreatePen", "", onePerListShot}, SweptCall{"LoadIconW", "", toolIcons}),
    [](const auto& info) {
        return std::string(info.param.name) + (info.param.always[0] ? "WithoutDateTexts" : "");
    });

} // namespace
