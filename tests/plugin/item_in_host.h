// Runs today-host with VarnoToday.dll on a device folder of the test's own:
// en-US, UTC, the clock frozen at 2008-11-05 10:00:00.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "process_run.h"
#include "temp_device.h"

// today-host's command line for VarnoToday.dll on the device in folder `device`,
// up to the script: en-US, UTC, the clock frozen at `now`.
inline std::vector<std::string> itemInHostCommandLine(const std::filesystem::path& device,
                                                      const std::string& now = "2008-11-05T10:00:00") {
    return {std::string(WCE_BIN_DIR) + "/today-host",
            "--device",
            device.string(),
            "--plugin",
            std::string(WCE_BIN_DIR) + "/VarnoToday.dll",
            "--now",
            now,
            "--tz",
            "UTC",
            "--locale",
            "en-US"};
}

inline ProcessResult runItemInHost(const TempDevice& device, const std::vector<std::string>& commands,
                                   const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv = itemInHostCommandLine(device.path());
    argv.insert(argv.end(), options.begin(), options.end());
    for (const auto& command : commands) {
        argv.push_back("-e");
        argv.push_back(command);
    }
    return runProcess(argv);
}

// The commands with each "item-shot NAME" writing NAME.png into folder.
inline std::vector<std::string> withShotsIn(const std::vector<std::string>& commands,
                                            const std::filesystem::path& folder) {
    std::vector<std::string> script;
    for (const std::string& command : commands)
        script.push_back(command.rfind("item-shot ", 0) == 0
                             ? "item-shot \"" + (folder / command.substr(10)).string() + ".png\""
                             : command);
    return script;
}

// A test with a device folder of its own, run through today-host.
class ItemInHostTest : public ::testing::Test {
protected:
    ProcessResult run(const std::vector<std::string>& commands,
                      const std::vector<std::string>& options = {}) {
        return runItemInHost(device, commands, options);
    }
    std::string logText() const { return TempDevice::read(device.file("caltoday.log")); }

    TempDevice device;
};

// The values of the host's reply events for one message, in order.
inline std::vector<long> replies(const ProcessResult& result, int message) {
    std::vector<long> values;
    for (const auto& event : result.events())
        if (event.value("event", "") == "reply" && event.value("message", 0) == message)
            values.push_back(event.value("value", -1L));
    return values;
}

// The run ended with a live-object report, and it is empty.
inline void expectNoLeaks(const ProcessResult& result) {
    bool reported = false;
    for (const auto& event : result.events()) {
        if (event.value("event", "") != "live-objects") continue;
        reported = true;
        EXPECT_TRUE(event["objects"].empty()) << event.dump();
    }
    EXPECT_TRUE(reported) << result.out;
}

// The values of the settings key as "Name=value", in the order the device's
// registry file holds them; empty when there is no such key.
inline std::vector<std::string> storedSettings(const TempDevice& device) {
    std::string registry = device.registryText();
    std::smatch section;
    if (!std::regex_search(
            registry, section,
            std::regex(R"(\[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today\]\r?\n((?:"[^\n]*\r?\n)*))",
                       std::regex::icase)))
        return {};
    std::string values = section[1];
    std::regex value(R"re("(\w+)"=dword:([0-9a-fA-F]{8}))re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(values.begin(), values.end(), value); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1].str() + "=" +
                        std::to_string(int32_t(uint32_t(std::stoul((*it)[2].str(), nullptr, 16)))));
    return found;
}

// Gives the device in folder `device` a settings key holding these five
// values before the run.
inline void storeSettings(const std::filesystem::path& device, int low, int high, int calendarView,
                          int notesView, int upcoming) {
    std::ofstream out(device / "registry.reg", std::ios::binary | std::ios::trunc);
    out << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today]\r\n";
    const std::pair<const char*, int> values[] = {{"LowLimit", low},
                                                  {"HighLimit", high},
                                                  {"CalendarView", calendarView},
                                                  {"NotesView", notesView},
                                                  {"Upcoming", upcoming}};
    for (const auto& [name, number] : values) {
        char line[64];
        std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\r\n", name, unsigned(number));
        out << line;
    }
}
