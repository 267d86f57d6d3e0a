// today-host with the item killed (SIGKILL) at random moments while the item
// writes its settings: the registry file must always load, each value must
// hold what it held before or what was being written, and the log must hold
// whole lines only. A run afterwards must start on what was left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "reg/regedit_format.h"
#include "wce/host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kNames[] = {"LowLimit", "HighLimit", "CalendarView", "NotesView", "Upcoming"};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many cycles to run: a few in every test run, more when asked for
// (WCE_KILL_CYCLES=600) for a longer trial.
int cycles(int usual) {
    const char* asked = std::getenv("WCE_KILL_CYCLES");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : usual;
}

class KilledHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kill-safety-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        device_ = folder_ / "device";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> arguments(const std::string& script) const {
        return {WCE_BIN_DIR "/today-host",
                "--device",
                device_.string(),
                "--plugin",
                WCE_BIN_DIR "/VarnoToday.dll",
                "--now",
                "2008-11-05T09:30:00",
                "--tz",
                "UTC",
                "--locale",
                "en-US",
                "-e",
                script};
    }

    // Starts the host; kills it after `delay` unless it has ended by then.
    // Whether the kill came before the end, and the exit code otherwise.
    bool run(const std::string& script, std::optional<Clock::duration> delay, int* exitCode = nullptr) {
        std::vector<std::string> argv = arguments(script);
        std::vector<char*> pointers;
        for (auto& arg : argv)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
            execv(pointers[0], pointers.data());
            _exit(127);
        }
        int status = 0;
        if (delay) {
            const Clock::time_point end = Clock::now() + *delay;
            while (Clock::now() < end) {
                if (waitpid(child, &status, WNOHANG) == child) {
                    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            kill(child, SIGKILL);
        }
        waitpid(child, &status, 0);
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The settings as the registry file holds them; the file must load.
    std::map<std::string, uint32_t> settings(const std::string& when) {
        std::map<std::string, uint32_t> found;
        const std::string text = slurp(device_ / "registry.reg");
        wce::reg::Tree tree;
        wce::reg::ParseError error;
        EXPECT_TRUE(wce::reg::parseRegedit(text, tree, &error))
            << when << ": the registry file does not load, line " << error.line << ": " << error.what << "\n"
            << text;
        wce::reg::Key* key = tree.roots[1].get();
        for (const char16_t* part : {u"SOFTWARE", u"TolvaneWorks", u"Today"})
            key = key ? key->findSubkey(part) : nullptr;
        if (!key) return found;
        for (const auto& value : key->values) {
            EXPECT_EQ(value.data.size(), 4u) << when << ": " << wce::narrow(value.name.c_str());
            if (value.data.size() == 4)
                found[wce::narrow(value.name.c_str())] =
                    value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        }
        found["(key)"] = 1;
        return found;
    }

    // Every line ends in CR LF and reads "TIME: LABEL"; nothing follows the last one.
    void expectWholeLog(const std::string& when) {
        const std::string text = slurp(device_ / "fs" / "caltoday.log");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos)
                << when << ": a cut line ends the log: \"" << text.substr(start) << "\"";
            std::string line = text.substr(start, end - start);
            EXPECT_NE(line.find(": "), std::string::npos) << when << ": not a log line: \"" << line << "\"";
            start = end + 2;
        }
    }

    void expectNoLeftovers(const std::string& when) {
        for (const auto& entry : fs::directory_iterator(device_))
            EXPECT_TRUE(entry.path().filename() == "fs" || entry.path().filename() == "registry.reg")
                << when << ": left behind: " << entry.path().filename();
    }

    // A whole run's length on this machine now, the scale for the kills.
    Clock::duration measure(const std::string& script) {
        fs::remove_all(device_);
        Clock::time_point begin = Clock::now();
        int code = -1;
        run(script, std::nullopt, &code);
        EXPECT_EQ(code, 0) << "a run that is not killed fails";
        return Clock::now() - begin;
    }

    fs::path folder_;
    fs::path device_;
};

TEST_F(KilledHost, FirstRunKilledAnywhereLeavesALoadableRegistryWithDefaultsOrNothing) {
    const Clock::duration whole = measure("query");
    std::mt19937 random(20081105);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const std::map<std::string, uint32_t> defaults = {{"LowLimit", 2},  {"HighLimit", 3}, {"CalendarView", 0},
                                                      {"NotesView", 1}, {"Upcoming", 1},  {"(key)", 1}};
    int killed = 0, noKey = 0, partial = 0, complete = 0;
    const int total = cycles(12);
    for (int cycle = 0; cycle < total; ++cycle) {
        fs::remove_all(device_);
        // Most kills early, where the first run writes.
        const double at = share(random);
        const auto delay = std::chrono::duration_cast<Clock::duration>(whole * (at * at));
        const std::string when = "cycle " + std::to_string(cycle);
        killed += run("query", delay);
        if (!fs::exists(device_ / "registry.reg")) {
            ++noKey;
            continue;
        }
        std::map<std::string, uint32_t> left = settings(when);
        for (const auto& [name, value] : left)
            EXPECT_EQ(value, defaults.at(name))
                << when << ": " << name << " is neither absent nor its default";
        if (left.empty())
            ++noKey;
        else if (left.size() < defaults.size())
            ++partial;
        else
            ++complete;
        expectWholeLog(when);

        // The next start finds what the kill left: the registry loads; a key
        // left without some values keeps them missing, they read as defaults.
        int code = -1;
        run("query", std::nullopt, &code);
        EXPECT_EQ(code, 0) << when << ": the run after the kill fails";
        std::map<std::string, uint32_t> after = settings(when + ", next run");
        if (left.empty())
            EXPECT_EQ(after, defaults) << when << ": the next run did not write the defaults";
        else
            EXPECT_EQ(after, left) << when << ": the next run changed an existing key";
        expectWholeLog(when + ", next run");
        expectNoLeftovers(when + ", next run");
    }
    std::cout << total << " cycles, " << killed << " killed before their end: " << noKey
              << " without the key, " << partial << " with a partial key, " << complete << " complete\n";
}

} // namespace
