// Whole runs of today-host: the set-up, the options and the exit codes.
#include <set>

#include "host_process.h"
#include "store_registry.h"
#include "wce/diagnostics.h"

namespace {

using Json = nlohmann::json;

class HostOptionsRun : public HostRun {};

TEST_F(HostOptionsRun, WithoutCommandsItQueriesOnceUnloadsAndLeavesNothingAlive) {
    // No commands means one query by default. Exactly two events are allowed: the query's reply
    // and the closing report of live objects.
    HostResult r = run({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.events.size(), 2u) << r.out;
    EXPECT_EQ(r.events[0], (Json{{"event", "reply"}, {"message", 1267}, {"value", 1}}));
    EXPECT_EQ(r.events[1], (Json{{"event", "live-objects"}, {"objects", Json::array()}}));
    EXPECT_TRUE(std::filesystem::is_directory(device + "/fs")) << "the device folder is made on first use";
}

// Uses runBare() because run() would add --device and hide the default. The zone and locale are
// still given, so the tester's own settings play no part.
TEST_F(HostOptionsRun, DefaultDeviceLivesUnderXdgStateHome) {
    // The fixture points XDG_STATE_HOME into its own folder.
    HostResult r = runBare({"--plugin", testPlugin(), "--tz", "UTC", "--locale", "en-US"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(path("state/varnotoday/device/registry.reg")));
}

TEST_F(HostOptionsRun, HelpAndVersionPrintAndExitZero) {
    // The text printed here is not JSON, and with events left on each of its lines would fail the
    // test.
    HostResult help = runBare({"--help"}, "", false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: today-host"), std::string::npos) << help.out;
    HostResult version = runBare({"--version"}, "", false);
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(version.out.rfind("today-host ", 0), 0u) << version.out;
}

TEST_F(HostOptionsRun, VersionNamesThePluginAndTheLibraries) {
    HostResult version = runBare({"--plugin", testPlugin(), "--version"}, "", false);
    ASSERT_EQ(version.exitCode, 0) << version.err;
    EXPECT_NE(version.out.find("plug-in: " + testPlugin() + "\n"), std::string::npos) << version.out;
    // The leading line break ties each name to the start of a line. For three of them the major
    // version is asked for, so a minor update of a library does not break the test.
    for (const char* library : {"\nlibical 3.", "\nICU ", "\nFreeType 2.", "\nlibpng 1."})
        EXPECT_NE(version.out.find(library), std::string::npos) << library << " missing from:\n"
                                                                << version.out;
    // A plug-in that is not there is noted in the version text beside its path.
    HostResult missing = runBare({"--plugin", path("none.dll"), "--version"}, "", false);
    EXPECT_NE(missing.out.find("none.dll (not found)"), std::string::npos) << missing.out;
}

TEST_F(HostOptionsRun, ProfileListShowsEveryProfileWithItsScreen) {
    HostResult list = runBare({"--profile", "list"}, "", false);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The row's leading line break keeps "vga" from matching inside "qvga" or "wvga", and the
    // message skips it with row + 1.
    for (const char* row :
         {"\nqvga             240x320  96 ", "\nvga              480x640  192 ", "\nsquare           240x240",
          "\nwqvga            240x400", "\nwvga             480x800", "\nwvga-landscape   800x480"})
        EXPECT_NE(list.out.find(row), std::string::npos) << "'" << row + 1 << "' missing from:\n" << list.out;
}

TEST_F(HostOptionsRun, BadOptionsAndScriptsExitTwoNamingTheCulpritAndTouchNothing) {
    // The first line is valid and the third is not. Since the test wants no output at all, a
    // script file has to be checked to its end before its first command runs.
    writeFile("bad.txt", "query\n\ntap 1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--screen", "big"}, "big"},
        {{"--fail", "NoSuchCall"}, "NoSuchCall"},
        {{"--fail", "CreateWindowExW:0"}, "CreateWindowExW:0"},
        {{"--calendar", "no-such.ics"}, "no-such.ics"},
        {{"--tz", "Mars/Olympus_Mons"}, "Mars/Olympus_Mons"},
        {{"--locale", "xx-NOPE"}, "xx-NOPE"},
        {{"-e", "query", "-e", "jump"}, "-e 2"},
        {{"bad.txt"}, "bad.txt:3"},
        {{"missing.txt"}, "missing.txt"},
    };
    for (const auto& c : cases) {
        // run() has already given --tz and --locale, so in those cases the bad value is the second
        // one on the command line.
        HostResult r = run(c.arguments);
        // Exit code 2 stands for a mistake in the options or the script. Failures of the device or
        // the plug-in end with 1, as the next two tests check.
        EXPECT_EQ(r.exitCode, 2) << c.mentions << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos)
            << "stderr '" << r.err << "' should name " << c.mentions;
        EXPECT_EQ(r.out, "") << c.mentions;
        // The fixture only names this folder, so its existence would mean that the host went to
        // work before it had checked everything.
        EXPECT_FALSE(std::filesystem::exists(device)) << c.mentions << ": the device was touched";
    }
}

TEST_F(HostOptionsRun, MalformedRegistryIsRefusedWithItsLineAndLeftByteForByte) {
    const std::string registry =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n\"Fine\"=dword:00000001\r\n"
        "this line is not registry text\r\n";
    writeFile("device/registry.reg", registry);
    HostResult r = run({});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("5"), std::string::npos) << "the message should name line 5: " << r.err;
    // Writing the file back after a partial read would lose the line that could not be understood,
    // so the bytes must be exactly those put there.
    EXPECT_EQ(readFile("device/registry.reg"), registry);
    EXPECT_EQ(r.out, "") << "no plug-in was loaded";
}

TEST_F(HostOptionsRun, PluginThatCannotServeIsAFailureOfTheRun) {
    // The cases go from no file, over a file that is no library and a library without an export
    // table, to a module that loads far enough to fail later.
    writeFile("fake.dll", "not a library");
    struct Case {
        std::string plugin;
        std::string mentions;
    } cases[] = {
        {path("absent.dll"), "absent.dll: no such file"},
        {path("fake.dll"), "fake.dll: not a module of this platform: no export table (not a shared library)"},
        {WCE_BIN_DIR "/libwce.so",
         "libwce.so: not a module of this platform: no export table (a shared library"},
        {WCE_BIN_DIR "/noitem.dll", "240"},
    };
    for (const auto& c : cases) {
        // This --plugin follows the test plug-in that run() gives and replaces it.
        HostResult r = run({"--plugin", c.plugin});
        EXPECT_EQ(r.exitCode, 1) << c.plugin << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos)
            << "stderr '" << r.err << "' should name " << c.mentions;
    }
}

TEST_F(HostOptionsRun, FailedItemWindowMeansNoItemAndAQuietRun) {
    // The host's own window is made before faults are armed, so the first
    // counted creation is the plug-in's.
    HostResult r = run({"--fail", "CreateWindowExW:1", "-e", "query", "-e", "tap 100 10"});
    // A missing item is not an error of the run: the query and the tap find no window, give no
    // events and leave the exit code at 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.all("reply").size(), 0u) << r.out;
    EXPECT_EQ(r.all("launch").size(), 0u) << r.out;
    EXPECT_EQ(r.one("live-objects")["objects"], Json::array());
}

TEST_F(HostOptionsRun, FaultsAreMeantForThePluginNotForTheHostsOwnCalls) {
    // Every SendMessageW fails, but only the plug-in's: the host's query still
    // reaches the item and gets its answer.
    HostResult r = run({"--fail", "SendMessageW", "-e", "query", "-e", "query"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto replies = r.all("reply");
    ASSERT_EQ(replies.size(), 2u) << r.out;
    EXPECT_EQ(replies[0]["value"], 1);
    // The second answer is 0 as in a run without faults, so the item handled both queries as
    // usual.
    EXPECT_EQ(replies[1]["value"], 0);
}

TEST_F(HostOptionsRun, LiveObjectReportListsWhatThePluginLeaked) {
    // The item's paint destroys its icon; when that fails, the icon outlives the unload.
    HostResult r = run({"--fail", "DestroyIcon:1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json objects = r.one("live-objects")["objects"];
    ASSERT_EQ(objects.size(), 1u) << objects.dump();
    EXPECT_EQ(objects[0]["kind"], "icon") << objects.dump();

    // Fails all of the plug-in's DeleteObject calls. The icon is not in the expected set because
    // it is released by DestroyIcon, which works here.
    HostResult several = run({"--fail", "DeleteObject"});
    ASSERT_EQ(several.exitCode, 0) << several.err;
    const Json leaked = several.one("live-objects")["objects"];
    // A set, so the test fixes which kinds are left over and not how many of each.
    std::set<std::string> kinds;
    for (const auto& o : leaked)
        kinds.insert(o["kind"].get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"bitmap", "font", "pen"}));
}

TEST_F(HostOptionsRun, ExpressionsRunBeforeTheScriptAndStdinIsAScript) {
    // The expression's reply, 1266, has to come before those of the two queries from stdin. The
    // comment line in the input gives no reply.
    HostResult r = run({"-e", "clear-cache", "-"}, "# from stdin\nquery\nquery\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto replies = r.all("reply");
    ASSERT_EQ(replies.size(), 3u) << r.out;
    EXPECT_EQ(replies[0], (Json{{"event", "reply"}, {"message", 1266}, {"value", 0}}));
    EXPECT_EQ(replies[1]["value"], 1);
    EXPECT_EQ(replies[2]["value"], 0) << "the height is reported once per window";
}

// A driver that waits for each command's events before it writes the next
// line gets them: a host that read its input to the end first would leave
// readEvent() waiting.
TEST_F(HostOptionsRun, StdinIsReadLineByLineAsTheScriptRuns) {
    Conversation host(*this, {"-e", "clear-cache", "-"});
    // Read before anything is sent, so the expression has to run while stdin is still open and
    // empty.
    EXPECT_EQ(host.readEvent(), (Json{{"event", "reply"}, {"message", 1266}, {"value", 0}}));
    host.send("query");
    EXPECT_EQ(host.readEvent(), (Json{{"event", "reply"}, {"message", 1267}, {"value", 1}}));
    // If either of these two lines gave an event, the next readEvent() would return it in place of
    // the message box.
    host.send("# a comment and a blank line give no command");
    host.send("");
    host.send("tap 30 15");
    EXPECT_EQ(host.readEvent()["event"], "messagebox");
    host.send("msgbox ok");
    // The box reports twice: once when the tap opens it and once here when it closes, with 1,
    // IDOK, as its result.
    EXPECT_EQ(host.readEvent(), (Json{{"event", "messagebox"}, {"state", "closed"}, {"result", 1}}));
    HostResult end = host.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // The earlier events were taken by readEvent(), so the closing report is the only one left for
    // finish().
    EXPECT_EQ(end.names(), "live-objects");
}

TEST_F(HostOptionsRun, AStreamedScriptStopsAtItsFirstBadLineAndAnEmptyOneQueries) {
    Conversation host(*this, {"-"});
    host.send("query");
    // The first line has run by the time the bad one is sent. A script file would have been
    // refused as a whole, but a stream cannot be checked ahead.
    EXPECT_EQ(host.readEvent()["message"], 1267);
    host.send("tap 30");
    host.send("query");
    HostResult bad = host.finish();
    EXPECT_EQ(bad.exitCode, 2);
    // The lines of a stream are counted like those of a file, under the name "<stdin>".
    EXPECT_NE(bad.err.find("<stdin>:2: 'tap 30': expected 'tap X Y'"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.names(), "live-objects") << "the line after the bad one is not run";

    // An input without any command falls back on the default query, just like a run with no
    // script.
    HostResult empty = run({"-"}, "");
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.one("reply")["message"], 1267);

    // A device that never ends its line ends the run at the bound.
    HostResult endless = run({"/dev/zero"});
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_NE(endless.err.find("/dev/zero:1: the line is longer than 65536 bytes"), std::string::npos)
        << endless.err;
}

TEST_F(HostOptionsRun, CalendarIsRecordedForTheStoreAsAnAbsolutePath) {
    writeFile("cal/week.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    // The name is relative to the fixture's folder, where the host runs. A later run may start
    // elsewhere, so the registry has to hold the full path.
    HostResult r = run({"--calendar", "cal/week.ics"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string registry = readFile("device/registry.reg");
    EXPECT_NE(registry.find("[HKEY_LOCAL_MACHINE\\" + wce::narrow(kStoreKey) + "]"), std::string::npos)
        << registry;
    // Searches for name and value together, with both quotation marks, so a longer path or a
    // different value's text does not match.
    EXPECT_NE(registry.find("\"" + wce::narrow(kStoreCalendarValue) + "\"=\"" + path("cal/week.ics") + "\""),
              std::string::npos)
        << registry;
}

TEST_F(HostOptionsRun, TraceStoreReportsEveryQueryOfTheStore) {
    // The test item never reads the store; the calendar item does at its first query.
    const std::string item = WCE_BIN_DIR "/VarnoToday.dll", store = WCE_BIN_DIR "/pimstore.dll";
    if (!std::filesystem::exists(item) || !std::filesystem::exists(store))
        GTEST_SKIP() << "no calendar item built";
    // The appointment is at 14:00 UTC on 2008-11-05, later on the same day as the fixed clock's
    // 09:30, so the item has something to find.
    writeFile("cal.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:a@test\r\n"
              "DTSTART:20081105T140000Z\r\nDTEND:20081105T150000Z\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
    // The same run without --trace comes first and must stay silent about the store.
    HostResult quiet = run({"--plugin", item, "--calendar", "cal.ics"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.all("store-query").size(), 0u) << quiet.out;

    HostResult traced = run({"--plugin", item, "--calendar", "cal.ics", "--trace", "store"});
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    auto queries = traced.all("store-query");
    ASSERT_FALSE(queries.empty()) << traced.out;
    // A single query may well find nothing, so the counts are added up and only the sum has to be
    // above zero.
    long total = 0;
    for (const auto& q : queries) {
        EXPECT_TRUE(q["restriction"].is_string() && q["count"].is_number_integer()) << q.dump();
        total += q["count"].get<long>();
    }
    EXPECT_GT(total, 0) << "the appointment on the 5th is found: " << traced.out;
    // The last event is the report of live objects. The calendar item must release all it took,
    // traced or not.
    EXPECT_EQ(traced.events.back()["objects"], Json::array());
}

} // namespace

namespace {

// A calendar with one appointment, enough for the host to accept it. The tests below look at which
// file gets recorded, not at its content.
const char kOneEvent[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART:20081105T090000Z\r\n"
    "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

} // namespace

TEST_F(HostOptionsRun, TheDeviceKeepsTheCalendarItWasLastGiven) {
    const std::string given = writeFile("given.ics", kOneEvent);
    HostResult first = run({"--calendar", given});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Run on the same device without --calendar. The path must still be in the registry, and
    // nothing may be said on stderr.
    HostResult second = run({});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_NE(readFile("device/registry.reg").find("given.ics"), std::string::npos)
        << "a run without --calendar";

    // With the file gone the host falls back instead of failing: the exit code stays 0, a note
    // names the lost file, and the sample calendar takes its place in the registry.
    std::filesystem::remove(given);
    HostResult gone = run({});
    EXPECT_EQ(gone.exitCode, 0) << gone.err;
    EXPECT_NE(gone.err.find("given.ics is gone; using the sample calendar"), std::string::npos) << gone.err;
    EXPECT_NE(readFile("device/registry.reg").find("sample-calendar.ics"), std::string::npos);
}

TEST_F(HostOptionsRun, TheConfigurationFileGivesDefaultsThatTheCommandLineOverrides) {
    // HostRun points XDG_CONFIG_HOME at the test's folder "config".
    writeFile("config/varnotoday/mine.ics", kOneEvent);
    // The text covers the forms the reader has to accept: a comment line, spaces around the equals
    // sign or none, an indented line and a comment after a value.
    writeFile("config/varnotoday/config",
              "# defaults\ncalendar = mine.ics\n  profile=vga  # the big screen\n");
    HostResult configured = run({"--png", path("configured.png")});
    EXPECT_EQ(configured.exitCode, 0) << configured.err;
    EXPECT_EQ(picture("configured.png").width, 480) << "the file's profile";
    // A relative name in the configuration counts from the configuration's own folder, while one
    // on the command line counts from the working directory.
    EXPECT_NE(readFile("device/registry.reg").find("varnotoday/mine.ics"), std::string::npos)
        << "the file's calendar, from the file's folder";

    // The device still has mine.ics recorded from the run above, so finding other.ics shows that
    // the command line beat both the file and the device.
    const std::string other = writeFile("other.ics", kOneEvent);
    HostResult overridden = run({"--profile", "qvga", "--calendar", other, "--png", path("overridden.png")});
    EXPECT_EQ(overridden.exitCode, 0) << overridden.err;
    EXPECT_EQ(picture("overridden.png").width, 240) << "the command line's profile";
    EXPECT_NE(readFile("device/registry.reg").find("other.ics"), std::string::npos);

    // Mistakes in a line's form are reported with the line's number. A value that the option
    // itself refuses is reported with the file and the bad value, without a number.
    struct Case {
        std::string file;
        std::string says;
    } faults[] = {
        {"colour = red\n", "varnotoday/config:1: unknown setting 'colour'"},
        {"# fine\ncalendar\n", "varnotoday/config:2: expected 'name = value'"},
        {"profile = huge\n", "varnotoday/config: bad value 'huge' for --profile"},
        {"calendar = none.ics\n", "varnotoday/config: bad value"},
    };
    // Each round overwrites the configuration, so a message can come only from the fault of that
    // round. The exit code is 2, as for a bad option on the command line.
    for (const Case& c : faults) {
        writeFile("config/varnotoday/config", c.file);
        HostResult r = run({});
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.file << " said: " << r.err;
    }
}
