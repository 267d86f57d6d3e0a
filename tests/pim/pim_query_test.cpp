// pim-query's command line and output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "temp_device.h"

namespace {

// A status of -1 means there was no exit code, because the pipe could not be opened or the program
// did not exit normally. Real exit codes are 0 to 255, so the two cannot be confused.
struct QueryRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// Runs the program through the shell and waits for it to end. popen hands back standard output
// only, so standard error goes to a file in scratch, which the next run with the same scratch
// overwrites.
QueryRun pimQuery(const std::string& arguments, const std::filesystem::path& scratch) {
    const std::string errors = (scratch / "stderr.txt").string();
    // The program and error paths are quoted against spaces, but arguments goes in as it is so
    // that the shell splits it into words. Callers therefore quote the paths they pass.
    const std::string command =
        std::string("'") + WCE_BIN_DIR + "/pim-query' " + arguments + " 2>'" + errors + "'";
    QueryRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::string output;
    // Reads until the program closes its output. Closing the pipe earlier could cut off a program
    // that is still writing.
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    // pclose waits for the program and returns a wait status, not the exit code, hence the macros.
    // After it the error file is complete and can be read below.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    // getline drops the newline and adds no empty entry after the last one, so a program that
    // prints nothing gives an empty vector, which the tests compare with.
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    run.errors = TempDevice::read(errors);
    return run;
}

class PimQuery : public ::testing::Test {
protected:
    void SetUp() override {
        calendar_ = device_.path() / "calendar.ics";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test starts the program. The three events cover a UTC time, a whole day and a
        // daily rule in a named zone.
        std::ofstream(calendar_, std::ios::binary)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
               "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20081105T090000Z\r\nDTEND:20081105T100000Z\r\n"
               "SUMMARY:Dentist \"Dr. Ana\"\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20081105\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:3\r\nDTSTART;TZID=Europe/Berlin:20081103T080000\r\nRRULE:FREQ=DAILY\r\n"
               "SUMMARY:Stand-up\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n";
    }
    std::string calendarArgument() const { return "--calendar '" + calendar_.string() + "'"; }

    TempDevice device_;
    std::filesystem::path calendar_;
};

TEST_F(PimQuery, PrintsOneJsonObjectALineByStartInLocalTime) {
    QueryRun run =
        pimQuery(calendarArgument() + " --from 2008-11-05T00:00:00 --to 2008-11-06 --tz Europe/Ljubljana",
                 device_.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    // The order is by start, not as in the file. Ljubljana is an hour ahead of UTC in November, so
    // 09:00Z prints as 10:00, while Berlin has the same offset and keeps 08:00. Stand-up has no
    // DTEND and ends when it starts; the whole day ends at the next midnight.
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            R"({"start":"2008-11-05T00:00:00","end":"2008-11-06T00:00:00","subject":"Holiday","allDay":true})",
            R"({"start":"2008-11-05T08:00:00","end":"2008-11-05T08:00:00","subject":"Stand-up","allDay":false})",
            R"({"start":"2008-11-05T10:00:00","end":"2008-11-05T11:00:00","subject":"Dentist \"Dr. Ana\"",)"
            R"("allDay":false})"}));
    for (const std::string& line : run.lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;

    // In UTC the day's events start at 00:00, 07:00 and 09:00. Dentist still runs until 10:00, but
    // it began before 09:30, and the start decides whether an occurrence belongs to the range.
    run = pimQuery(calendarArgument() + " --from 2008-11-05T09:30:00 --to 2008-11-05T10:00:00 --tz UTC",
                   device_.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines, std::vector<std::string>{}) << "[from, to) excludes a start at to";
}

TEST_F(PimQuery, AWeeklyEventFromMonthsAgoHasOneOccurrenceInADayThatHoldsOne) {
    const std::filesystem::path weekly = device_.path() / "weekly.ics";
    // The rule has neither COUNT nor UNTIL, so it still applies in November. The times carry no
    // zone and are expected back as written, without --tz.
    std::ofstream(weekly, std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
           "BEGIN:VEVENT\r\nUID:w\r\nDTSTART:20080505T140000\r\nDTEND:20080505T150000\r\n"
           "RRULE:FREQ=WEEKLY\r\nSUMMARY:Review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // 2008-05-05 and 2008-11-03 are Mondays, 26 weeks apart.
    QueryRun run =
        pimQuery("--calendar '" + weekly.string() + "' --from 2008-11-03T00:00:00 --to 2008-11-04T00:00:00",
                 device_.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{R"({"start":"2008-11-03T14:00:00","end":"2008-11-03T15:00:00",)"
                                        R"("subject":"Review","allDay":false})"}));
    run = pimQuery("--calendar '" + weekly.string() + "' --from 2008-11-04T00:00:00 --to 2008-11-05T00:00:00",
                   device_.path());
    EXPECT_EQ(run.lines, std::vector<std::string>{}) << "a Tuesday holds none";
}

TEST_F(PimQuery, ABrokenPropertyIsNamedOnStandardErrorAndTheEventIsStillListed) {
    const std::filesystem::path exported = device_.path() / "exported.ics";
    std::ofstream(exported, std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
           "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20081105T090000Z\r\nLOCATION:\r\nCLASS:\r\n"
           "SUMMARY:Holiday feed\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QueryRun run = pimQuery("--calendar '" + exported.string() +
                                      "' --from 2008-11-05T00:00:00 --to 2008-11-06T00:00:00 --tz UTC",
                                  device_.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{R"({"start":"2008-11-05T09:00:00","end":"2008-11-05T09:00:00",)"
                                        R"("subject":"Holiday feed","allDay":false})"}));
    EXPECT_EQ(run.errors, exported.string() + ":7: ignoring CLASS: empty value\n");
}

TEST_F(PimQuery, RefusesBadArgumentsWithExitTwo) {
    // mentions is a piece of the error text that shows which argument was refused, so a case
    // cannot pass on an exit code 2 given for another reason. November has 30 days, which makes
    // 2008-11-31 well formed but no date, and none.ics is never created.
    struct Case {
        std::string arguments;
        int status;
        std::string mentions;
    } cases[] = {
        {"", 2, "--calendar"},
        {calendarArgument() + " --from 2008-11-05", 2, "--to"},
        {calendarArgument() + " --from 2008-11-31 --to 2008-12-01", 2, "2008-11-31"},
        {calendarArgument() + " --from yesterday --to 2008-12-01", 2, "yesterday"},
        {calendarArgument() + " --from 2008-11-05 --to 2008-11-06 --tz Mars/Olympus", 2, "Mars/Olympus"},
        {calendarArgument() + " --from 2008-11-05 --to 2008-11-06 --colour red", 2, "--colour"},
        {calendarArgument() + " --from", 2, "--from"},
        {"--calendar '" + (device_.path() / "none.ics").string() + "' --from 2008-11-05 --to 2008-11-06", 2,
         "none.ics"},
    };
    for (const Case& c : cases) {
        QueryRun run = pimQuery(c.arguments, device_.path());
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << c.arguments << " said: " << run.errors;
        // A refused command must leave standard output empty; the complaint belongs on standard
        // error alone.
        EXPECT_EQ(run.lines, std::vector<std::string>{}) << c.arguments;
    }
}

} // namespace
