// Every failure the item handles, driven through today-host --fail: each row
// fails one step and states what the item then draws, logs, stores and
// launches, what the host is told, and where the next attempt recovers. The
// run must leave nothing alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "item_in_host.h"
#include "png_reader.h"
#include "scenario.h"

namespace {

using Strings = std::vector<std::string>;

// A full reload as the log shows it: the marker, then each of today's and
// tomorrow's appointments as its start and its subject.
const std::string kReload = "Initialize data|2:00 PM|Design review|8:30 AM|Dentist";
// The four queries of a reload: this month, next month, today, tomorrow.
const std::string kQueries = "3 1 1 1";

enum class Device { Stored, Fresh };
// What a shot shows, against the same commands run without a fault: the same
// picture, the picture of an empty calendar, or a picture unlike both.
enum class Shot { Same, Empty, Other };

// The scenario's log without faults: the first reload, a day tap, the reads
// after the two dialogs and the reload six minutes later.
const std::string kStoredLog =
    "Read registry|" + kReload + "|Item clicked - 18|Read registry|Read registry|" + kReload;
const std::string kUnreachedLog =
    "Read registry|Initialize data|Item clicked - 18|Read registry|Read registry|" + kReload;
const std::string kDefaultsInDialog = "open 2 3|closed 1|about|closed 1|open 4 3|closed 2";
const std::map<std::string, Shot> kFirstReloadEmpty = {
    {"months", Shot::Empty}, {"list", Shot::Empty}, {"later", Shot::Same}};
// The left block shows this month in both views.
const std::map<std::string, Shot> kThisMonthMissing = {
    {"months", Shot::Other}, {"list", Shot::Other}, {"later", Shot::Same}};
const std::map<std::string, Shot> kIconMissing = {
    {"months", Shot::Other}, {"list", Shot::Other}, {"later", Shot::Other}};

// One failure and what the run then shows. A field left out is what the
// scenario shows without any fault.
struct FailurePath {
    const char* name;
    Strings options;
    Device device = Device::Stored;
    const Strings* commands = &kScenario;
    // The host's replies to 1267.
    std::string replies = "1 0";
    // The store queries' counts, one group per reload ("-": no store reached).
    std::string queries = kQueries + " / " + kQueries;
    // The launches' dates ("!" before one reported as failed).
    std::string launches = "20081113 20081105";
    // Dialogs as "open LOW HIGH" and "closed RESULT", and the About box.
    std::string modals = "open 5 7|closed 1|about|closed 1|open 4 7|closed 2";
    // The log's labels ("?" before a line whose time could not be written).
    std::string log = kStoredLog;
    // The settings key's five values at the end ("none": no key).
    std::string stored = "4 7 0 1 1";
    std::map<std::string, Shot> shots = {{"months", Shot::Same}, {"list", Shot::Same}, {"later", Shot::Same}};
    // Icon rectangles (left, top) that must show only the background.
    std::vector<std::pair<int, int>> blankIcons = {};
};

const Strings kDialogTwice = {"query", "tap 10 65", "tap 10 65", "dialog close"};
const Strings kWindowAgain = {"query", "rebuild", "query", "item-shot later"};
const Strings kThreeQueries = {"query", "query", "query"};
const Strings kClockSetRight = {"query", "query", "set-clock 2008-11-05T10:00:00", "query"};

// The item window cannot be made: the first query reaches no item, the
// rebuilt list has one.
FailurePath noItemWindow(const char* name, const char* fail) {
    return {.name = name,
            .options = {"--fail", fail},
            .commands = &kWindowAgain,
            .replies = "1",
            .queries = kQueries,
            .launches = "",
            .modals = "",
            .log = "Read registry|" + kReload,
            .stored = "5 7 0 1 1",
            .shots = {{"later", Shot::Same}}};
}

// The first Settings tap finds no dialog but reads the settings again; the
// second opens the dialog.
FailurePath noDialog(const char* name, const char* fail) {
    return {.name = name,
            .options = {"--fail", fail},
            .commands = &kDialogTwice,
            .replies = "1",
            .queries = kQueries,
            .launches = "",
            .modals = "open 5 7|closed 2",
            .log = "Read registry|" + kReload + "|Read registry|Read registry",
            .stored = "5 7 0 1 1",
            .shots = {}};
}

const FailurePath kFailurePaths[] = {
    // The store out of reach: the first reload finds nothing, the one six
    // minutes later loads as usual.
    {.name = "ComInitialisation",
     .options = {"--fail", "CoInitializeEx:1"},
     .queries = "- / " + kQueries,
     .log = kUnreachedLog,
     .shots = kFirstReloadEmpty},
    {.name = "ProgIdLookUp",
     .options = {"--fail", "CLSIDFromProgID:1"},
     .queries = "- / " + kQueries,
     .log = kUnreachedLog,
     .shots = kFirstReloadEmpty},
    {.name = "ObjectCreation",
     .options = {"--fail", "CoCreateInstance:1"},
     .queries = "- / " + kQueries,
     .log = kUnreachedLog,
     .shots = kFirstReloadEmpty},
    {.name = "Logon",
     .options = {"--fail", "IPOutlookApp.Logon:1"},
     .queries = "- / " + kQueries,
     .log = kUnreachedLog,
     .shots = kFirstReloadEmpty},
    // One range query fails (this month's): the other three of the reload
    // still run.
    {.name = "CalendarFolder",
     .options = {"--fail", "IPOutlookApp.GetDefaultFolder:1"},
     .queries = "1 1 1 / " + kQueries,
     .shots = kThisMonthMissing},
    {.name = "ItemCollection",
     .options = {"--fail", "IFolder.get_Items:1"},
     .queries = "1 1 1 / " + kQueries,
     .shots = kThisMonthMissing},
    {.name = "Restriction",
     .options = {"--fail", "IPOutlookItemCollection.Restrict:1"},
     .queries = "1 1 1 / " + kQueries,
     .shots = kThisMonthMissing},
    // The first item cannot be had: that range's iteration ends at once.
    {.name = "ItemAccess",
     .options = {"--fail", "IPOutlookItemCollection.Item:1"},
     .shots = kThisMonthMissing},
    // No settings key: nothing is stored all run, the settings live in memory
    // only; the next start creates the key (checked after every row).
    {.name = "ParentKeyCreation",
     .options = {"--fail", "RegCreateKeyExW:1"},
     .device = Device::Fresh,
     .modals = kDefaultsInDialog,
     .stored = "none"},
    {.name = "SettingsKeyCreation",
     .options = {"--fail", "RegCreateKeyExW:2"},
     .device = Device::Fresh,
     .modals = kDefaultsInDialog,
     .stored = "none"},
    // The first read finds no key: the defaults stay, Done stores them with
    // its own change, and the read after the dialog works again.
    {.name = "KeyOpenForReading",
     .options = {"--fail", "RegOpenKeyExW:3"},
     .modals = kDefaultsInDialog,
     .stored = "4 3 0 1 1"},
    // The second toggle cannot store the month view: the months show until
    // the settings are read again after the dialog, which brings back the
    // stored list.
    {.name = "KeyOpenForTheToggle",
     .options = {"--fail", "RegOpenKeyExW:6"},
     .stored = "4 7 1 1 1",
     .shots = {{"months", Shot::Same}, {"list", Shot::Same}, {"later", Shot::Other}}},
    // Done cannot store: the read after the dialog brings the stored values back.
    {.name = "KeyOpenForDone",
     .options = {"--fail", "RegOpenKeyExW:7"},
     .modals = "open 5 7|closed 1|about|closed 1|open 5 7|closed 2",
     .stored = "5 7 0 1 1"},
    // Done cannot read the low limit typed: it keeps the stored one, and the
    // high limit and the radio buttons are stored as usual.
    {.name = "LimitTextRead",
     .options = {"--fail", "GetDlgItemTextW:1"},
     .modals = "open 5 7|closed 1|about|closed 1|open 5 7|closed 2",
     .stored = "5 7 0 1 1"},
    {.name = "LogFileOpen", .options = {"--fail", "CreateFileW:1"}, .log = ""},
    // A write that fails loses its line only.
    {.name = "LogWrite",
     .options = {"--fail", "WriteFile:1"},
     .log = kStoredLog.substr(std::string("Read registry|").size())},
    // No item window: the host has no item until it rebuilds its list.
    noItemWindow("WindowCreation", "CreateWindowExW:1"),
    noItemWindow("ClassRegistration", "RegisterClassW:1"),
    // A tool icon or the logo that cannot be loaded leaves its place empty;
    // its tap still acts.
    {.name = "ToolIconLoad",
     .options = {"--fail", "LoadIconW:2"},
     .shots = kIconMissing,
     .blankIcons = {{2, 40}}},
    {.name = "LogoLoad",
     .options = {"--fail", "LoadImageW:1"},
     .shots = kIconMissing,
     .blankIcons = {{2, 0}}},
    // A bitmap or font of one paint: that paint lacks it, the next has it.
    {.name = "BitmapLoad",
     .options = {"--fail", "LoadImageW:2"},
     .shots = {{"months", Shot::Other}, {"list", Shot::Same}, {"later", Shot::Same}}},
    {.name = "FontCreation",
     .options = {"--fail", "CreateFontIndirectW:1"},
     .shots = {{"months", Shot::Other}, {"list", Shot::Same}, {"later", Shot::Same}}},
    // No dialog, but the settings are read again; the next tap opens it.
    noDialog("DialogResourceFind", "FindResourceW:1"),
    noDialog("DialogResourceLoad", "LoadResource:1"),
    // A launch that fails is quiet; the next one starts.
    {.name = "ProgramLaunch", .options = {"--fail", "ShellExecuteExW:1"}, .launches = "20081105"},
    // The refresh cannot tell the time: the reload stores 0.0, so the next
    // query is a first one again, and the one after it is not due.
    {.name = "CurrentTimeUnconvertible",
     .options = {"--fail", "SystemTimeToVariantTime:1"},
     .commands = &kThreeQueries,
     .replies = "1 0 0",
     .queries = kQueries + " / " + kQueries + " / -",
     .launches = "",
     .modals = "",
     .log = "Read registry|" + kReload + "|Read registry|" + kReload,
     .stored = "5 7 0 1 1",
     .shots = {}},
    // A clock past the year 3000: every query is a first one, every line
    // has no time, the ranges start at day 0; a clock set right recovers.
    {.name = "CurrentTimeOutOfRange",
     .options = {"--now", "3001-01-01T10:00:00"},
     .commands = &kClockSetRight,
     .replies = "1 0 0",
     .queries = "0 0 0 0 / 0 0 0 0 / " + kQueries,
     .launches = "",
     .modals = "",
     .log = "?Read registry|?Initialize data|?Read registry|?Initialize data|Read registry|" + kReload,
     .stored = "5 7 0 1 1",
     .shots = {}},
};

void PrintTo(const FailurePath& path, std::ostream* out) { *out << path.name; }

struct Outcome {
    ProcessResult result;
    std::string replies, queries, launches, modals, log, stored;
    std::map<std::string, PngPicture> shots;
};

std::string joined(const Strings& parts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

class FailurePathTest : public ::testing::TestWithParam<FailurePath> {
protected:
    Outcome run(const Strings& commands, const Strings& options, Device kind, const char* calendarText) {
        TempDevice device;
        const std::string calendar = (device.path() / "calendar.ics").string();
        std::ofstream(calendar, std::ios::binary) << calendarText;
        if (kind == Device::Stored) storeSettings(device.path(), 5, 7, 0, 1, 1);
        const Strings script = withShotsIn(commands, device.path());
        Strings all = {"--calendar", calendar, "--trace", "store", "--background", "204060"};
        all.insert(all.end(), options.begin(), options.end());
        Outcome outcome;
        outcome.result = runItemInHost(device, script, all);
        Strings replies, groups, group, launches, modals;
        for (const auto& event : outcome.result.events()) {
            const std::string kind = event.value("event", "");
            if (kind == "reply" && event.value("message", 0) == 1267) {
                replies.push_back(std::to_string(event.value("value", -1)));
                groups.push_back(group.empty() ? "-" : joined(group, " "));
                group.clear();
            } else if (kind == "store-query") {
                group.push_back(std::to_string(event.value("count", -1)));
            } else if (kind == "launch") {
                const std::string parameters = event.value("parameters", "");
                launches.push_back((event.value("ok", false) ? "" : "!") +
                                   parameters.substr(parameters.rfind("-d") + 2));
            } else if (kind == "dialog") {
                if (event.contains("state") && event.value("state", "") == "closed") {
                    modals.push_back("closed " + std::to_string(event.value("result", -1)));
                    continue;
                }
                std::string low, high;
                for (const auto& control : event["controls"]) {
                    if (control.value("id", 0) == 1005) low = control.value("text", "");
                    if (control.value("id", 0) == 1006) high = control.value("text", "");
                }
                modals.push_back("open " + low + " " + high);
            } else if (kind == "messagebox") {
                modals.push_back(event.contains("state")
                                     ? "closed " + std::to_string(event.value("result", -1))
                                     : std::string("about"));
            }
        }
        outcome.replies = joined(replies, " ");
        outcome.queries = joined(groups, " / ");
        outcome.launches = joined(launches, " ");
        outcome.modals = joined(modals, "|");
        const std::string log = TempDevice::read(device.file("caltoday.log"));
        Strings labels;
        for (size_t start = 0; start < log.size();) {
            size_t end = log.find("\r\n", start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            const size_t colon = line.find(": ");
            const std::string time = line.substr(0, colon);
            labels.push_back((time == "Invalid DateTime" ? "?" : "") + line.substr(colon + 2));
            start = end + 2;
        }
        outcome.log = joined(labels, "|");
        const Strings stored = storedSettings(device);
        Strings values;
        for (const std::string& setting : stored)
            values.push_back(setting.substr(setting.find('=') + 1));
        outcome.stored = values.empty() ? "none" : joined(values, " ");
        for (const std::string& command : commands)
            if (command.rfind("item-shot ", 0) == 0) {
                PngPicture picture;
                std::string error;
                readPng((device.path() / (command.substr(10) + ".png")).string(), &picture, &error);
                outcome.shots[command.substr(10)] = picture;
            }

        // The next start on this device: the registry loads, a missing key
        // is created with the defaults, and the item works.
        ProcessResult next = runItemInHost(device, {"query"}, {"--calendar", calendar});
        EXPECT_EQ(next.exitCode, 0) << "the next start fails: " << next.err;
        EXPECT_EQ(replies_(next), "1") << next.out;
        if (outcome.stored == "none") {
            EXPECT_EQ(storedSettings(device),
                      (Strings{"LowLimit=2", "HighLimit=3", "CalendarView=0", "NotesView=1", "Upcoming=1"}))
                << "the next start does not create the settings key";
        }
        return outcome;
    }

    static std::string replies_(const ProcessResult& result) {
        Strings values;
        for (long value : replies(result, 1267))
            values.push_back(std::to_string(value));
        return joined(values, " ");
    }
};

TEST_P(FailurePathTest, FailsQuietlyThenRecovers) {
    const FailurePath& path = GetParam();
    const Strings& commands = *path.commands;
    const Outcome outcome = run(commands, path.options, path.device, kCalendar);
    EXPECT_EQ(outcome.result.exitCode, 0) << outcome.result.err;
    EXPECT_EQ(outcome.replies, path.replies) << "replies to 1267";
    EXPECT_EQ(outcome.queries, path.queries) << "store queries per reload";
    EXPECT_EQ(outcome.launches, path.launches) << "launches";
    EXPECT_EQ(outcome.modals, path.modals) << "dialogs and message boxes";
    EXPECT_EQ(outcome.log, path.log) << "log";
    EXPECT_EQ(outcome.stored, path.stored) << "settings stored at the end";
    expectNoLeaks(outcome.result);
    if (!path.options.empty() && path.options[0] == "--fail") {
        bool failed = false;
        for (const auto& event : outcome.result.events())
            if (event.value("event", "") == "faults")
                for (const auto& fault : event["faults"])
                    failed = failed || fault.value("failed", 0) > 0;
        EXPECT_TRUE(failed) << "the fault was never reached: " << outcome.result.out;
    }

    if (path.shots.empty()) return;
    Strings baseOptions;
    if (path.options.size() == 2 && path.options[0] == "--now") baseOptions = path.options;
    const Outcome unfailed = run(commands, baseOptions, path.device, kCalendar);
    const Outcome empty = run(commands, baseOptions, path.device, kEmptyCalendar);
    for (const auto& [name, expected] : path.shots) {
        ASSERT_TRUE(outcome.shots.count(name)) << name;
        const PngPicture& shot = outcome.shots.at(name);
        EXPECT_TRUE(shot.width == 240 && shot.height == 85)
            << name << " is " << shot.width << "x" << shot.height;
        const bool same = shot == unfailed.shots.at(name);
        const bool asEmpty = shot == empty.shots.at(name);
        switch (expected) {
        case Shot::Same:
            EXPECT_TRUE(same) << name << " differs from the run without the fault";
            break;
        case Shot::Empty:
            EXPECT_TRUE(asEmpty) << name << " is not the picture of an empty calendar";
            break;
        case Shot::Other:
            EXPECT_FALSE(same) << name << " shows no trace of the fault";
            EXPECT_FALSE(asEmpty) << name << " lost the appointments";
            break;
        }
        // Where an icon could not be loaded only the background shows.
        for (const auto& [left, top] : path.blankIcons)
            for (int y = top; y < top + 16; ++y)
                for (int x = left; x < left + 16; ++x) {
                    const uint32_t pixel = shot.pixels[size_t(y) * shot.width + size_t(x)] & 0xFFFFFF;
                    ASSERT_EQ(pixel, 0x204060u) << name << ": the icon at (" << left << ", " << top
                                                << ") drew at (" << x << ", " << y << ")";
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FailurePathTest, ::testing::ValuesIn(kFailurePaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
