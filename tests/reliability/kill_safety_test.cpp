// today-host with the item killed (SIGKILL) at random moments while the item
// writes its settings: the registry file must always load, each group of
// values the item writes together (the first run's key with its five values,
// the Settings dialog's four) must be there whole or not at all, and the log
// must hold whole lines only. A run afterwards must start on what was left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "file_text.h"
#include "item_in_host.h"
#include "reg/regedit_format.h"
#include "wce/host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kNames[] = {"LowLimit", "HighLimit", "CalendarView", "NotesView", "Upcoming"};

// How many cycles to run: a few in every test run (fewer where the
// sanitizers make each run of the host several times slower), more when asked
// for (WCE_KILL_CYCLES=600) for a longer trial.
int cycles(int usual) {
    const char* asked = std::getenv("WCE_KILL_CYCLES");
    if (asked && std::atoi(asked) > 0) return std::atoi(asked);
#if defined(__SANITIZE_ADDRESS__)
    return std::max(4, usual / 3);
#else
    return usual;
#endif
}

// Every key and value of a registry file as one entry each ("[PATH]" for a
// key, "PATH\\NAME" for a value, with its type and data), walked without
// recursion; false when the file does not load.
bool registryEntries(const std::string& text, std::map<std::string, std::string>* entries,
                     std::string* problem) {
    wce::reg::Tree tree;
    wce::reg::ParseError error;
    if (!wce::reg::parseRegedit(text, tree, &error)) {
        *problem = "line " + std::to_string(error.line) + ": " + error.what;
        return false;
    }
    std::vector<const wce::reg::Key*> pending;
    for (const auto& root : tree.roots)
        pending.push_back(root.get());
    while (!pending.empty()) {
        const wce::reg::Key* key = pending.back();
        pending.pop_back();
        const std::string path = wce::narrow(key->path().c_str());
        (*entries)["[" + path + "]"] = "";
        for (const auto& value : key->values)
            (*entries)[path + "\\" + wce::narrow(value.name.c_str())] =
                std::to_string(value.type) + ":" + std::string(value.data.begin(), value.data.end());
        for (const auto& [folded, subkey] : key->subkeys)
            pending.push_back(subkey.get());
    }
    return true;
}

bool underSettingsKey(const std::string& entry) {
    static const std::string key = "HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today\\";
    return entry.compare(0, key.size(), key) == 0;
}

using Settings = std::map<std::string, uint32_t>;

// The values one action of the item writes together.
using Group = std::vector<std::pair<std::string, uint32_t>>;

// The settings the registry passes through while the groups are written one
// by one, in their order: the states a kill may leave.
std::vector<Settings> statesPassed(Settings state, const std::vector<Group>& groups) {
    std::vector<Settings> states = {state};
    for (const Group& group : groups) {
        for (const auto& [name, value] : group)
            state[name] = value;
        states.push_back(state);
    }
    return states;
}

std::string describe(const Settings& settings) {
    std::string text;
    for (const auto& [name, value] : settings)
        text += (text.empty() ? "" : ", ") + name + "=" + std::to_string(value);
    return "{" + text + "}";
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

    std::vector<std::string> arguments(const std::vector<std::string>& commands) const {
        std::vector<std::string> argv = itemInHostCommandLine(device_, "2008-11-05T09:30:00");
        for (const std::string& command : commands) {
            argv.push_back("-e");
            argv.push_back(command);
        }
        return argv;
    }

    // Starts the host; kills it after `delay` unless it has ended by then.
    // Whether the kill came before the end, and the exit code otherwise.
    bool run(const std::vector<std::string>& commands, std::optional<Clock::duration> delay,
             int* exitCode = nullptr) {
        std::vector<std::string> argv = arguments(commands);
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
        const std::string text = readFileText(device_ / "registry.reg");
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
        const std::string text = readFileText(device_ / "fs" / "caltoday.log");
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

    // A whole run's length on this machine now, the scale for the kills: the
    // shortest of three, so that a slow moment of a busy machine does not
    // stretch the scale past the runs it is meant for.
    Clock::duration measure(const std::vector<std::string>& commands) {
        const std::string registry = readFileText(device_ / "registry.reg");
        Clock::duration shortest = Clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            if (registry.empty())
                fs::remove_all(device_);
            else
                std::ofstream(device_ / "registry.reg", std::ios::binary | std::ios::trunc) << registry;
            Clock::time_point begin = Clock::now();
            int code = -1;
            run(commands, std::nullopt, &code);
            EXPECT_EQ(code, 0) << "a run that is not killed fails";
            shortest = std::min(shortest, Clock::now() - begin);
        }
        return shortest;
    }

    fs::path folder_;
    fs::path device_;
};

TEST_F(KilledHost, FirstRunKilledAnywhereLeavesALoadableRegistryWithDefaultsOrNothing) {
    fs::remove_all(device_);
    const Clock::duration whole = measure({"query"});
    std::mt19937 random(20081105);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const std::map<std::string, uint32_t> defaults = {{"LowLimit", 2},  {"HighLimit", 3}, {"CalendarView", 0},
                                                      {"NotesView", 1}, {"Upcoming", 1},  {"(key)", 1}};
    int killed = 0, noKey = 0, complete = 0;
    const int total = cycles(12);
    for (int cycle = 0; cycle < total; ++cycle) {
        fs::remove_all(device_);
        // Most kills early, where the first run writes.
        const double at = share(random);
        const auto delay = std::chrono::duration_cast<Clock::duration>(whole * (at * at));
        const std::string when = "cycle " + std::to_string(cycle);
        killed += run({"query"}, delay);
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
        else
            ++complete;
        EXPECT_TRUE(left.empty() || left == defaults) << when << ": the key holds only some of its values";
        expectWholeLog(when);

        // The next start finds what the kill left and makes the first run's
        // key where there is none.
        int code = -1;
        run({"query"}, std::nullopt, &code);
        EXPECT_EQ(code, 0) << when << ": the run after the kill fails";
        std::map<std::string, uint32_t> after = settings(when + ", next run");
        EXPECT_EQ(after, defaults) << when << ": the next run did not leave the defaults";
        expectWholeLog(when + ", next run");
        expectNoLeftovers(when + ", next run");
    }
    std::cout << total << " cycles, " << killed << " killed before their end: " << noKey
              << " without the key, " << complete << " complete\n";
}

// A writer of the running item, repeated so that most of the run is spent
// in its registry writes: the commands of one round and the groups of values
// each round writes, in the order they are written.
struct RepeatedWrite {
    const char* name;
    int rounds;
    std::vector<std::string> round;
    std::vector<Group> writes;
};

void PrintTo(const RepeatedWrite& write, std::ostream* out) { *out << write.name; }

const Settings kStored = {
    {"LowLimit", 2}, {"HighLimit", 3}, {"CalendarView", 0}, {"NotesView", 1}, {"Upcoming", 1}};

const RepeatedWrite kRepeatedWrites[] = {
    // Two taps on the toggle icon: the list, then the next month again.
    {"ViewToggle", 12, {"tap 10 45", "tap 10 45"}, {{{"CalendarView", 1}}, {{"CalendarView", 0}}}},
    // The Settings dialog's Done, once with new values and once with the old.
    {"DialogDone",
     5,
     {"tap 10 65", "dialog type 1005 7", "dialog type 1006 9", "dialog click 1004", "dialog click 1007",
      "dialog done", "tap 10 65", "dialog type 1005 2", "dialog type 1006 3", "dialog click 1003",
      "dialog click 1008", "dialog done"},
     {{{"LowLimit", 7}, {"HighLimit", 9}, {"NotesView", 0}, {"Upcoming", 0}},
      {{"LowLimit", 2}, {"HighLimit", 3}, {"NotesView", 1}, {"Upcoming", 1}}}},
};

class KilledWriter : public KilledHost, public ::testing::WithParamInterface<RepeatedWrite> {};

TEST_P(KilledWriter, LeavesTheOldOrTheNewValueAndTheOtherKeys) {
    const RepeatedWrite& write = GetParam();
    std::vector<std::string> commands = {"query"};
    for (int round = 0; round < write.rounds; ++round)
        commands.insert(commands.end(), write.round.begin(), write.round.end());
    const std::vector<Settings> passed = statesPassed(kStored, write.writes);
    const std::set<Settings> possible(passed.begin(), passed.end());

    // The device as a finished run leaves it: the store registered, the item's key complete.
    fs::remove_all(device_);
    fs::create_directories(device_);
    storeSettings(device_, kStored.at("LowLimit"), kStored.at("HighLimit"), kStored.at("CalendarView"),
                  kStored.at("NotesView"), kStored.at("Upcoming"));
    measure({"query"});
    const std::string before = readFileText(device_ / "registry.reg");
    std::map<std::string, std::string> unchanged;
    std::string problem;
    ASSERT_TRUE(registryEntries(before, &unchanged, &problem)) << problem;
    std::erase_if(unchanged, [](const auto& entry) { return underSettingsKey(entry.first); });
    ASSERT_EQ(settings("before"), [] {
        Settings all = kStored;
        all["(key)"] = 1;
        return all;
    }());

    auto restore = [&] {
        fs::remove_all(device_ / "fs");
        std::ofstream(device_ / "registry.reg", std::ios::binary | std::ios::trunc) << before;
    };
    restore();
    const Clock::duration whole = measure(commands);
    std::mt19937 random(20081106);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    int killed = 0, between = 0;
    const int total = cycles(16);
    for (int cycle = 0; cycle < total; ++cycle) {
        restore();
        const std::string when = std::string(write.name) + " cycle " + std::to_string(cycle);
        killed += run(commands, std::chrono::duration_cast<Clock::duration>(whole * share(random)));

        const std::string text = readFileText(device_ / "registry.reg");
        std::map<std::string, std::string> left;
        ASSERT_TRUE(registryEntries(text, &left, &problem))
            << when << ": the registry does not load, " << problem << "\n"
            << text;
        for (const auto& [entry, data] : unchanged)
            EXPECT_TRUE(left.count(entry) && left.at(entry) == data)
                << when << ": " << entry << " changed or went";
        Settings values = settings(when);
        values.erase("(key)");
        EXPECT_TRUE(possible.count(values))
            << when << ": " << describe(values) << " is no state the groups of writes pass through";
        if (values != passed.front()) ++between;
        expectWholeLog(when);

        // The next start reads what the kill left and changes none of it.
        int code = -1;
        run({"query"}, std::nullopt, &code);
        EXPECT_EQ(code, 0) << when << ": the run after the kill fails";
        Settings after = settings(when + ", next run");
        after.erase("(key)");
        EXPECT_EQ(after, values) << when << ": the next run changed the settings";
        expectWholeLog(when + ", next run");
        expectNoLeftovers(when + ", next run");
        if (HasFailure()) return;
    }
    std::cout << write.name << ": " << total << " cycles, " << killed << " killed before their end, "
              << between << " left a value other than the first\n";
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriter, ::testing::ValuesIn(kRepeatedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
