// Every platform call and store method that the item reaches while it paints
// both views, takes every tap and runs its dialog, failed at every call in
// turn: the host never crashes, the run ends normally or stops only at the
// script command that the failed call made impossible, the registry still
// loads, the log holds whole lines, and nothing stays alive unless the
// failed call was itself the release.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "item_in_host.h"
#include "reg/regedit_format.h"
#include "scenario.h"

namespace {

using Strings = std::vector<std::string>;

// Calls whose failure leaves their object alive: the release itself.
const std::set<std::string> kReleases = {"DeleteDC",    "DeleteObject",  "DestroyIcon",
                                         "EndPaint",    "ReleaseDC",     "RegCloseKey",
                                         "CloseHandle", "SysFreeString", "FreeLibrary"};

// What a failed call may make impossible for the script: an item window, a
// dialog or a message box that the next command expects.
const char* const kImpossibleCommands[] = {"no item window", "no dialog is open", "no message box is open"};

struct SweptRun {
    std::string call;
    ProcessResult result;
    std::string registry;
    std::string log;
    long failed = 0;
};

SweptRun runFailing(const std::string& fail) {
    SweptRun run;
    TempDevice device;
    const std::string calendar = (device.path() / "calendar.ics").string();
    std::ofstream(calendar, std::ios::binary) << kCalendar;
    run.result = runItemInHost(device, withShotsIn(kScenario, device.path()),
                               {"--calendar", calendar, "--trace", "store", "--fail", fail});
    run.registry = device.registryText();
    run.log = TempDevice::read(device.file("caltoday.log"));
    return run;
}

// The calls the scenario reaches, with how often: every name armed to fail
// at a call no run gets to, so that each only counts.
std::vector<std::pair<std::string, long>> reachedCalls(size_t* armed) {
    Strings names;
    for (const std::string& name : wce::host::faultPointNames())
        names.push_back(name + ":1000000000");
    std::string spec;
    for (const std::string& name : names)
        spec += (spec.empty() ? "" : ",") + name;
    const SweptRun probe = runFailing(spec);
    EXPECT_EQ(probe.result.exitCode, 0) << probe.result.err;
    std::vector<std::pair<std::string, long>> reached;
    *armed = 0;
    for (const auto& event : probe.result.events())
        if (event.value("event", "") == "faults")
            for (const auto& fault : event["faults"]) {
                ++*armed;
                if (fault.value("calls", 0L) > 0)
                    reached.emplace_back(fault.value("call", ""), fault.value("calls", 0L));
            }
    return reached;
}

void expectSurvived(const SweptRun& run) {
    SCOPED_TRACE("--fail " + run.call);
    const int code = run.result.exitCode;
    ASSERT_TRUE(code == 0 || code == 2) << "exit " << code << "\n" << run.result.err;
    if (code == 2) {
        bool explained = false;
        for (const char* why : kImpossibleCommands)
            explained = explained || run.result.err.find(why) != std::string::npos;
        EXPECT_TRUE(explained) << run.result.err;
    }
    bool reported = false;
    for (const auto& event : run.result.events()) {
        if (event.value("event", "") != "live-objects") continue;
        reported = true;
        if (!kReleases.count(run.call)) {
            EXPECT_TRUE(event["objects"].empty()) << event.dump();
        }
    }
    EXPECT_TRUE(reported) << run.result.out;
    wce::reg::Tree tree;
    wce::reg::ParseError error;
    EXPECT_TRUE(wce::reg::parseRegedit(run.registry, tree, &error))
        << "the registry does not load, line " << error.line << ": " << error.what;
    EXPECT_TRUE(run.log.empty() ||
                (run.log.size() >= 2 && run.log.compare(run.log.size() - 2, 2, "\r\n") == 0))
        << "the log ends in a cut line";
}

TEST(FaultSweep, EveryReachedCallFailingAtEveryCallLeavesTheHostAndTheDeviceWhole) {
    size_t armed = 0;
    const auto reached = reachedCalls(&armed);
    ASSERT_FALSE(reached.empty());
    // Four runs at a time; each is a process of its own.
    std::vector<SweptRun> runs;
    for (size_t start = 0; start < reached.size(); start += 4) {
        std::vector<std::future<SweptRun>> batch;
        for (size_t i = start; i < std::min(start + 4, reached.size()); ++i)
            batch.push_back(std::async(std::launch::async, [name = reached[i].first] {
                SweptRun run = runFailing(name);
                run.call = name;
                return run;
            }));
        for (auto& running : batch)
            runs.push_back(running.get());
    }
    for (const SweptRun& run : runs)
        expectSurvived(run);
    std::cout << reached.size() << " of " << armed << " calls reached and failed\n";
    RecordProperty("reached", int(reached.size()));
    RecordProperty("armed", int(armed));
}

} // namespace
