// VarnoToday.dll loaded by today-host on a device folder of the test's own.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "item_in_host.h"
#include "occurrences.h"

namespace {

using PluginInHostTest = ItemInHostTest;

// The first query answers 1 because the height is news to the host, the second 0 because nothing
// has changed since.
TEST_F(PluginInHostTest, FirstRunCreatesTheSettingsKeyAndAnswersTheHeightOnce) {
    ProcessResult result = run({"query", "query"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(replies(result, 1267), (std::vector<long>{1, 0}));

    EXPECT_EQ(storedSettings(device), (std::vector<std::string>{"LowLimit=2", "HighLimit=3", "CalendarView=0",
                                                                "NotesView=1", "Upcoming=1"}));

    std::string log = logText();
    EXPECT_EQ(occurrences(log, "Registry initialize"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Read registry"), 1u) << log;
    // Removing every well-formed line must leave nothing. The timestamp can be fixed because the
    // host's clock stands still, and an empty label or a bare LF would stay behind and fail the
    // check.
    std::regex line(R"(11/5/2008 10:00:00 AM: [^\r\n]+\r\n)");
    EXPECT_TRUE(std::regex_replace(log, line, "").empty()) << "every line is timestamp, label, CR LF:\n"
                                                           << log;
    expectNoLeaks(result);
}

// Both runs use the same device folder and the log grows across them: two reads but one
// initialization show that the second run found the key of the first.
TEST_F(PluginInHostTest, ASecondRunLeavesTheRegistryAsItWas) {
    ASSERT_EQ(run({"query"}).exitCode, 0);
    std::string registryBefore = device.registryText();
    ProcessResult second = run({"query"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(device.registryText(), registryBefore);
    EXPECT_EQ(occurrences(logText(), "Registry initialize"), 1u);
    EXPECT_EQ(occurrences(logText(), "Read registry"), 2u);
}

// What a run loads, by the libraries' own accounts: the dynamic linker's
// (LD_DEBUG=files names each library as its initialisers run) and
// fontconfig's (FC_DEBUG=1024 prints each configuration file it loads, on
// standard output). A run that registers the store, reloads twice, rebuilds
// the item and opens its dialog and message box starts the store's library
// and libical once, and finds its fonts without fontconfig's configuration.
TEST_F(PluginInHostTest, ARunLoadsTheStoreOnceAndNoFontConfiguration) {
    std::vector<std::string> argv = {"/usr/bin/env", "LD_DEBUG=files", "FC_DEBUG=1024"};
    for (const std::string& word : itemInHostCommandLine(device.path()))
        argv.push_back(word);
    for (const char* command : {"query", "advance 6m", "query", "rebuild", "query", "tap 10 65",
                                "dialog done", "tap 10 5", "msgbox ok"})
        argv.insert(argv.end(), {"-e", command});
    ProcessResult r = runProcess(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    ASSERT_EQ(r.out.find("config file"), std::string::npos) << r.out.substr(0, 2000);
    for (const char* library : {"/pimstore.dll", "/libical.so"}) {
        size_t started = 0;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            if (line.find("calling init: ") != std::string::npos && line.find(library) != std::string::npos)
                ++started;
        EXPECT_EQ(started, 1u) << library;
    }
    EXPECT_EQ(occurrences(r.out, "\"messagebox\""), 2u) << r.out;
    EXPECT_EQ(occurrences(r.out, "\"dialog\""), 2u) << r.out;
    expectNoLeaks(r);
}

TEST_F(PluginInHostTest, ARebuiltItemReportsItsHeightAgain) {
    // The rebuild makes a new item that has not yet told the host its height, so the 1, 0 pattern
    // starts over.
    ProcessResult result = run({"query", "query", "rebuild", "query", "query"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(replies(result, 1267), (std::vector<long>{1, 0, 1, 0}));
    expectNoLeaks(result);
}

TEST_F(PluginInHostTest, KeysThatCannotBeCreatedLeaveTheDefaults) {
    // Without a call number the fault hits every call. No key appears and no initialization is
    // logged, yet reading the settings and loading the data still go ahead.
    ProcessResult result = run({"query"}, {"--fail", "RegCreateKeyExW"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(device.registryText().find("TolvaneWorks"), std::string::npos);
    std::string log = logText();
    EXPECT_EQ(occurrences(log, "Registry initialize"), 0u);
    EXPECT_EQ(occurrences(log, "Read registry"), 1u) << log;
    EXPECT_EQ(occurrences(log, "Initialize data"), 1u) << log;
}

TEST_F(PluginInHostTest, RefreshQueriesReloadAfterSixMinutesAndAfterTheClockWentBack) {
    // The first query loads at 10:00:00. At 10:05:59 the data is 359 seconds old and stays; at
    // 10:06:00 it is exactly 360 and is reloaded. At 9:00:00 the last load lies in the future,
    // which also forces a reload.
    ProcessResult result = run({"query", "advance 5m", "advance 59s", "query", "advance 1s", "query",
                                "set-clock 2008-11-05T09:00:00", "query"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string log = logText();
    EXPECT_EQ(occurrences(log, "10:00:00 AM: Initialize data"), 1u) << log;
    EXPECT_EQ(occurrences(log, "10:05:59 AM: Initialize data"), 0u) << log;
    EXPECT_EQ(occurrences(log, "10:06:00 AM: Initialize data"), 1u) << log;
    EXPECT_EQ(occurrences(log, "9:00:00 AM: Initialize data"), 1u) << log;
}

TEST_F(PluginInHostTest, TheFirstReloadWithoutComIsEmptyAndTheNextOneLoads) {
    // Only the first CoInitializeEx fails, and the six minutes make the second query reload. The
    // store trace is what puts the store-query events into the output.
    ProcessResult result =
        run({"query", "advance 6m", "query"}, {"--fail", "CoInitializeEx:1", "--trace", "store"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> restrictions;
    for (const auto& event : result.events())
        if (event.value("event", "") == "store-query") restrictions.push_back(event.value("restriction", ""));
    // One reload asks four ranges, so eight would mean that the first one had reached the store
    // too. The ASSERT also guards the indexing below.
    ASSERT_EQ(restrictions.size(), 4u) << "queries only on the second reload\n" << result.out;
    EXPECT_EQ(restrictions[0], "[Start]>= <39753.000000 AND [Start]< <39783.000000");
    EXPECT_EQ(restrictions[1], "[Start]>= <39783.000000 AND [Start]< <39814.000000");
    EXPECT_EQ(restrictions[2], "[Start]>= <39757.000000 AND [Start]< <39758.000000");
    EXPECT_EQ(restrictions[3], "[Start]>= <39758.000000 AND [Start]< <39759.000000");
    expectNoLeaks(result);
}

// The item leaves the Today screen's selection messages to default
// processing: each is answered 0, so it never keeps the selection when a key
// brings it, and nothing it shows, stores or logs changes.
TEST_F(PluginInHostTest, TheSelectionMessagesReachTheItemAndChangeNothing) {
    ProcessResult plain = run(withShotsIn({"query", "item-shot plain"}, device.path()));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::string logBefore = logText(), registryBefore = device.registryText();

    TempDevice keyed;
    ProcessResult result =
        runItemInHost(keyed,
                      withShotsIn({"query", "select", "key left", "key right", "key action", "key up",
                                   "key down", "select", "key down", "item-shot keyed"},
                                  device.path()),
                      {});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::vector<long>> sent;
    for (const auto& event : result.events())
        if (event.value("event", "") == "reply" && event.contains("wParam"))
            sent.push_back(
                {event.value("message", 0L), event.value("wParam", -1L), event.value("value", -1L)});
    const std::vector<std::vector<long>> expected = {
        {1268, 0, 0}, {1270, 37, 0}, {1270, 39, 0}, {1271, 13, 0}, {1270, 38, 0},
        {1269, 0, 0}, {1268, 40, 0}, {1268, 0, 0},  {1270, 40, 0}, {1269, 0, 0},
    };
    EXPECT_EQ(sent, expected) << result.out;

    EXPECT_EQ(readFileText(device.path() / "keyed.png"), readFileText(device.path() / "plain.png"));
    EXPECT_EQ(TempDevice::read(keyed.file("caltoday.log")), logBefore);
    EXPECT_EQ(keyed.registryText(), registryBefore);
    expectNoLeaks(result);
}

} // namespace
