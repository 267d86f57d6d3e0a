// today-host and pim-query as a person meets them on the command line: they
// read their arguments alike, exit alike and both notice output that could
// not be written.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "device_folder_fixture.h"
#include "process_run.h"

namespace {

const std::string kHost = WCE_BIN_DIR "/today-host";
const std::string kQuery = WCE_BIN_DIR "/pim-query";

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        calendar_ = (scratch_.folder() / "calendar.ics").string();
        std::ofstream(calendar_, std::ios::binary)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\n"
               "DTSTART:20081105T090000Z\r\nDTEND:20081105T100000Z\r\nSUMMARY:Dentist\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // The words of a case with CAL, MISSING and DEVICE put in.
    std::vector<std::string> words(const std::vector<std::string>& arguments) const {
        std::vector<std::string> out;
        for (const std::string& word : arguments) {
            std::string w = word;
            for (const auto& [name, value] : {std::pair<std::string, std::string>{"CAL", calendar_},
                                              {"MISSING", (scratch_.folder() / "none.ics").string()},
                                              {"DEVICE", (scratch_.folder() / "device").string()}})
                if (size_t at = w.find(name); at != std::string::npos) w.replace(at, name.size(), value);
            out.push_back(w);
        }
        return out;
    }

    // today-host runs on the test plug-in, at a fixed time, on the scratch device.
    ProcessResult host(const std::vector<std::string>& arguments, bool fullOutput = false) const {
        std::vector<std::string> argv = {kHost,      "--plugin", WCE_BIN_DIR "/testplugin.dll",
                                         "--device", "DEVICE",   "--tz",
                                         "UTC",      "--locale", "en-US"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run(argv, fullOutput);
    }
    ProcessResult query(const std::vector<std::string>& arguments, bool fullOutput = false) const {
        std::vector<std::string> argv = {kQuery};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run(argv, fullOutput);
    }
    // fullOutput: standard output is /dev/full, where every write fails.
    ProcessResult run(const std::vector<std::string>& argv, bool fullOutput) const {
        std::vector<std::string> command = words(argv);
        if (fullOutput) command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"});
        return runProcess(command);
    }

    wce::test::DeviceFolder scratch_;
    std::string calendar_;
};

std::string shown(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& word : arguments)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

struct Case {
    bool isHost;
    std::vector<std::string> arguments;
    int exitCode;
    std::string inOutput; // what standard output holds; "" for nothing asked
    std::string inErrors; // what standard error holds; "" for nothing asked
};

TEST_F(CommandLine, BothProgramsReadArgumentsAndExitAlike) {
    const Case cases[] = {
        // --version, -h and --help.
        {true, {"--version"}, 0, "today-host 1.", ""},
        {false, {"--version"}, 0, "pim-query 1.", ""},
        {true, {"-h"}, 0, "usage: today-host", ""},
        {false, {"-h"}, 0, "usage: pim-query", ""},
        // A value after a space or after an equals sign.
        {true, {"--calendar=CAL", "--now=2008-11-05T09:30:00", "-e", "query"}, 0, "\"event\":\"reply\"", ""},
        {false, {"--calendar=CAL", "--from=2008-11-05", "--to", "2008-11-06", "--tz=UTC"}, 0, "Dentist", ""},
        // A date alone is its midnight; a date that does not exist says so.
        {true, {"--now", "2008-11-05"}, 0, "\"event\":\"reply\"", ""},
        {true,
         {"--now", "2008-02-30T09:30:00"},
         2,
         "",
         "2008-02-30 does not exist: February 2008 has 29 days"},
        {false,
         {"--calendar", "CAL", "--from", "2009-02-29", "--to", "2009-03-01"},
         2,
         "",
         "2009-02-29 does not exist: February 2009 has 28 days"},
        {true, {"--now", "2008-11-05T24:00:00"}, 2, "", "24:00:00 is not a time of day"},
        // A zone as a POSIX rule, as glibc takes $TZ: 09:00 UTC is 10:00 in central Europe's winter.
        {false,
         {"--calendar", "CAL", "--from", "2008-11-05", "--to", "2008-11-06", "--tz",
          "CET-1CEST,M3.5.0,M10.5.0/3"},
         0,
         "\"start\":\"2008-11-05T10:00:00\"",
         ""},
        {true, {"--tz", "CET-1CEST,M3.5.0,M10.5.0/3"}, 0, "\"event\":\"reply\"", ""},
        {true, {"--tz", "CET-1CEST,M13.5.0,M10.5.0"}, 2, "", "nor a POSIX rule: Mm.w.d expected"},
        // Unknown options, missing and unwanted values.
        {true, {"--colour", "red"}, 2, "", "unknown option '--colour' (see --help)"},
        {false, {"--colour", "red"}, 2, "", "unknown option '--colour' (see --help)"},
        {true, {"--png"}, 2, "", "option '--png' needs a value"},
        {false, {"--calendar", "CAL", "--from"}, 2, "", "option '--from' needs a value"},
        {true, {"--help=all"}, 2, "", "option '--help' takes no value"},
        {false, {"--version=2"}, 2, "", "option '--version' takes no value"},
        // "--" ends the options; a word neither program has a place for.
        {true, {"--", "--png"}, 2, "", "cannot read the script --png"},
        {false,
         {"--calendar", "CAL", "--from", "2008-11-05", "--to", "2008-11-06", "--", "--tz"},
         2,
         "",
         "unexpected argument '--tz'"},
        {false,
         {"--calendar", "CAL", "--from", "2008-11-05", "--to", "2008-11-06", "extra"},
         2,
         "",
         "unexpected argument 'extra'"},
        {true, {"first.txt", "second.txt"}, 2, "", "more than one script: 'first.txt' and 'second.txt'"},
        // An empty range is asked for by mistake.
        {false,
         {"--calendar", "CAL", "--from", "2008-12-01", "--to", "2008-11-01"},
         2,
         "",
         "--from 2008-12-01 is after --to 2008-11-01"},
        // A calendar that does not exist is a bad argument for both; one that
        // exists and cannot be read fails the run.
        {true, {"--calendar", "MISSING"}, 2, "", "bad value '" + words({"MISSING"})[0] + "' for --calendar"},
        {false,
         {"--calendar", "MISSING", "--from", "2008-11-05", "--to", "2008-11-06"},
         2,
         "",
         "bad value '" + words({"MISSING"})[0] + "' for --calendar"},
        {false,
         {"--calendar", "/proc/self/mem", "--from", "2008-11-05", "--to", "2008-11-06"},
         1,
         "",
         "cannot be read"},
        // Options that do nothing without the window.
        {true, {"--exit"}, 0, "\"event\":\"reply\"", "warning: --exit has no effect without --window"},
        {true, {"--scale", "1"}, 0, "\"event\":\"reply\"", "warning: --scale has no effect without --window"},
        {true, {"--verbose"}, 0, "\"event\":\"reply\"", "warning: --verbose has no effect without --window"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = c.isHost ? host(c.arguments) : query(c.arguments);
        const std::string what = (c.isHost ? "today-host " : "pim-query ") + shown(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err;
        EXPECT_NE(r.out.find(c.inOutput), std::string::npos) << what << " printed:\n" << r.out;
        EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << what << " said:\n" << r.err;
        if (c.exitCode == 2) {
            EXPECT_EQ(r.out, "") << what;
        }
    }
}

TEST_F(CommandLine, OutputThatCannotBeWrittenIsAnError) {
    const Case cases[] = {
        {true, {"--version"}, 1, "", ""},
        {true, {"--help"}, 1, "", ""},
        {true, {"-e", "query"}, 1, "", ""},
        {false, {"--version"}, 1, "", ""},
        {false, {"--calendar", "CAL", "--from", "2008-11-05", "--to", "2008-11-06"}, 1, "", ""},
        // A bad argument stays 2.
        {false, {"--colour"}, 2, "", ""},
    };
    for (const Case& c : cases) {
        const ProcessResult r = c.isHost ? host(c.arguments, true) : query(c.arguments, true);
        const std::string what =
            (c.isHost ? "today-host " : "pim-query ") + shown(c.arguments) + " >/dev/full";
        EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err;
        if (c.exitCode == 1) {
            EXPECT_NE(r.err.find(": write error on standard output"), std::string::npos) << what << "\n"
                                                                                         << r.err;
        }
    }
}

TEST_F(CommandLine, HelpFitsEightyColumns) {
    for (const std::string& program : {kHost, kQuery}) {
        const ProcessResult r = runProcess({program, "--help"});
        ASSERT_EQ(r.exitCode, 0) << program << "\n" << r.err;
        std::istringstream lines(r.out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_LE(line.size(), 80u) << program << " --help:\n" << line;
        EXPECT_GT(count, 8) << r.out;
    }
}

} // namespace
