// Hostile and oversized calendars read by whole processes under resource
// limits: pim-query asked for one day and today-host running the item's
// reload. A limit of CPU time stops a run that has lost its bound, and the
// peak memory each process used is checked against a ceiling; each run ends
// normally, warns where input is dropped, and the item leaves nothing alive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostile_calendars.h"
#include "item_in_host.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' shadow memory counts as the process's own: no ceiling then.
constexpr long kMemoryCeilingKb = 0;
#else
constexpr long kMemoryCeilingKb = 256 * 1024;
#endif
// Far above what any case needs; reached only by a run that no longer ends.
constexpr rlim_t kCpuSeconds = 120;

struct LimitedRun {
    bool exited = false;
    int code = -1;
    int signal = 0;
    long peakKb = 0;
    std::string out, err;
};

// Runs argv with its CPU time limited; what it printed goes through files, so
// a large output cannot block it.
LimitedRun runLimited(const std::vector<std::string>& argv, const fs::path& folder) {
    const fs::path out = folder / "run.out", err = folder / "run.err";
    std::vector<char*> pointers;
    for (const auto& arg : argv)
        pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        const rlimit cpu = {kCpuSeconds, kCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    LimitedRun run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peakKb = usage.ru_maxrss;
    run.out = TempDevice::read(out);
    run.err = TempDevice::read(err);
    return run;
}

// today-host reloading the item from calendar (this month, the next, today
// and tomorrow), switching it to the list and painting it.
LimitedRun runItem(const std::string& calendar, const fs::path& folder) {
    return runLimited({WCE_BIN_DIR "/today-host", "--device", (folder / "device").string(), "--plugin",
                       WCE_BIN_DIR "/VarnoToday.dll", "--calendar", calendar, "--now", "2008-11-05T10:00:00",
                       "--tz", "Europe/Berlin", "--locale", "en-US", "-e", "query", "-e", "tap 10 45", "-e",
                       "paint"},
                      folder);
}

void expectWithinLimits(const LimitedRun& run, const char* what) {
    EXPECT_TRUE(run.exited) << what << " was stopped by signal " << run.signal
                            << (run.signal == SIGXCPU ? " (out of CPU time)" : "");
    EXPECT_EQ(run.code, 0) << what << ": " << run.err.substr(0, 2000);
    if (kMemoryCeilingKb > 0) {
        EXPECT_LE(run.peakKb, kMemoryCeilingKb) << what << " used " << run.peakKb << " KB";
    }
}

// A run of runItem that ended well: the item answered its query and left
// nothing alive.
void expectItemRan(const LimitedRun& item) {
    expectWithinLimits(item, "today-host");
    ProcessResult events;
    events.out = item.out;
    EXPECT_EQ(replies(events, 1267), std::vector<long>{1}) << item.out.substr(0, 2000);
    expectNoLeaks(events);
}

// A series of minutes that began long before the range and has no end.
hostile::HostileCalendar minutesFromLongAgo() {
    return {"a minutely series begun in 1995, without end",
            [] {
                return hostile::kHeader +
                       "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:19950101T000030\r\nRRULE:FREQ=MINUTELY\r\n"
                       "SUMMARY:Every minute\r\nEND:VEVENT\r\n" +
                       hostile::kFooter;
            },
            24 * 60, "", 0};
}

std::vector<hostile::HostileCalendar> cases() {
    std::vector<hostile::HostileCalendar> all(std::begin(hostile::kHostileCalendars),
                                              std::end(hostile::kHostileCalendars));
    all.push_back(minutesFromLongAgo());
    return all;
}

} // namespace

namespace hostile {
void PrintTo(const HostileCalendar& calendar, std::ostream* out) { *out << calendar.name; }
} // namespace hostile

namespace {

class ResourceLimits : public ::testing::TestWithParam<hostile::HostileCalendar> {};

TEST_P(ResourceLimits, ReadWithinBounds) {
    const hostile::HostileCalendar& c = GetParam();
    TempDevice device;
    const fs::path file = device.path() / "hostile.ics";
    std::ofstream(file, std::ios::binary) << c.make();

    const LimitedRun query = runLimited({WCE_BIN_DIR "/pim-query", "--calendar", file.string(), "--from",
                                         "2008-11-05", "--to", "2008-11-06", "--tz", "Europe/Berlin"},
                                        device.path());
    expectWithinLimits(query, "pim-query");
    EXPECT_EQ(size_t(std::count(query.out.begin(), query.out.end(), '\n')), c.occurrences);
    if (*c.warning) {
        const std::string where = file.string() + ":" + std::to_string(c.warningLine) + ": ";
        EXPECT_NE(query.err.find(where), std::string::npos) << "expected " << where << " in:\n"
                                                            << query.err.substr(0, 2000);
        EXPECT_NE(query.err.find(c.warning), std::string::npos) << query.err.substr(0, 2000);
    } else {
        EXPECT_EQ(query.err, "");
    }

    // The item reloads this month, the next, today and tomorrow from it.
    const LimitedRun item = runItem(file.string(), device.path());
    expectItemRan(item);
    if (*c.warning) {
        EXPECT_NE(item.err.find(c.warning), std::string::npos) << item.err.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, ResourceLimits, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name.substr(0, 36);
});

TEST(ResourceLimitsFolder, TenThousandFilesAreReadWithinBounds) {
    TempDevice device;
    const fs::path folder = device.path() / "many";
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i)
        std::ofstream(folder / ("f" + std::to_string(i) + ".ics"), std::ios::binary)
            << hostile::kHeader
            << hostile::event("SUMMARY:File\r\n", i % 1000 == 0 ? "20081105T090000" : "20070105T090000",
                              "f" + std::to_string(i))
            << hostile::kFooter;
    const LimitedRun query = runLimited({WCE_BIN_DIR "/pim-query", "--calendar", folder.string(), "--from",
                                         "2008-11-05", "--to", "2008-11-06", "--tz", "Europe/Berlin"},
                                        device.path());
    expectWithinLimits(query, "pim-query");
    EXPECT_EQ(std::count(query.out.begin(), query.out.end(), '\n'), 10);
}

// A calendar path that is a FIFO or a device: pim-query refuses it and
// today-host runs on without the store's calendar, both naming the path.
TEST(ResourceLimitsSpecialFiles, AFifoOrADeviceIsRefusedNamingIt) {
    TempDevice device;
    const fs::path fifo = device.path() / "pipe.ics";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const std::string said = path + ": not a regular file";
        const LimitedRun query = runLimited({WCE_BIN_DIR "/pim-query", "--calendar", path, "--from",
                                             "2008-11-05", "--to", "2008-11-06", "--tz", "Europe/Berlin"},
                                            device.path());
        EXPECT_TRUE(query.exited);
        EXPECT_EQ(query.code, 1);
        EXPECT_NE(query.err.find(said), std::string::npos) << query.err;

        const LimitedRun item = runItem(path, device.path());
        expectWithinLimits(item, "today-host");
        EXPECT_NE(item.err.find(said), std::string::npos) << item.err;
    }
}

// A folder of calendars holding what is not one: each thing is named on
// standard error, by pim-query and by today-host, and the rest is read.
TEST(ResourceLimitsSpecialFiles, WhatAFolderHoldsBesidesCalendarsIsNamedAndTheRestRead) {
    TempDevice device;
    const fs::path folder = device.path() / "calendars";
    fs::create_directories(folder / "work");
    fs::create_directories(folder / "empty");
    std::ofstream(folder / "work" / "good.ics", std::ios::binary)
        << hostile::kHeader << hostile::event("SUMMARY:Good\r\n") << hostile::kFooter;
    std::ofstream(folder / "work" / "notes.ics", std::ios::binary) << "Dentist on Wednesday\n";
    ASSERT_EQ(mkfifo((folder / "work" / "pipe.ics").c_str(), 0600), 0);
    const std::vector<std::string> said = {
        (folder / "work" / "pipe.ics").string() + ": not a regular file\n",
        (folder / "empty").string() + ": no .ics file in this folder\n",
        (folder / "work" / "notes.ics").string() + ": no VCALENDAR in this file\n",
    };

    const LimitedRun query = runLimited({WCE_BIN_DIR "/pim-query", "--calendar", folder.string(), "--from",
                                         "2008-11-05", "--to", "2008-11-06", "--tz", "Europe/Berlin"},
                                        device.path());
    expectWithinLimits(query, "pim-query");
    EXPECT_EQ(std::count(query.out.begin(), query.out.end(), '\n'), 1) << query.out;
    const LimitedRun item = runItem(folder.string(), device.path());
    expectWithinLimits(item, "today-host");
    for (const std::string& line : said) {
        EXPECT_NE(query.err.find(line), std::string::npos) << "pim-query said:\n" << query.err;
        EXPECT_NE(item.err.find(line), std::string::npos) << "today-host said:\n" << item.err;
    }
}

// A series of seconds fills both months the item asks for with 2.6 million
// occurrences each; the item's reload stays within 100 MB all the same, the
// store handing them out as they are read.
TEST(ResourceLimitsFolder, ASeriesOfSecondsThroughTheItemStaysWithinAHundredMegabytes) {
    TempDevice device;
    const fs::path file = device.path() / "seconds.ics";
    std::ofstream(file, std::ios::binary)
        << hostile::kHeader
        << hostile::event("RRULE:FREQ=SECONDLY\r\nSUMMARY:Every second\r\n", "20081001T000000")
        << hostile::kFooter;
    const LimitedRun item = runItem(file.string(), device.path());
    expectItemRan(item);
    if (kMemoryCeilingKb > 0) {
        EXPECT_LE(item.peakKb, 100 * 1024) << "today-host used " << item.peakKb << " KB";
    }
}

} // namespace
