// VarnoToday.dll run by today-host on a device folder of the test's own:
// en-US, UTC, the clock frozen at 2008-11-05 10:00:00 unless options say
// otherwise.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "process_run.h"
#include "temp_device.h"

// Googletest builds a new fixture for each test, so runs within one test share the device folder
// with its registry and log, while separate tests do not.
class PluginInHostTest : public ::testing::Test {
protected:
    ProcessResult run(const std::vector<std::string>& commands,
                      const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv = {std::string(WCE_BIN_DIR) + "/today-host",
                                         "--device",
                                         device.path().string(),
                                         "--plugin",
                                         std::string(WCE_BIN_DIR) + "/VarnoToday.dll",
                                         "--now",
                                         "2008-11-05T10:00:00",
                                         "--tz",
                                         "UTC",
                                         "--locale",
                                         "en-US"};
        // Options follow the defaults above, so a test can name an option such as --now again to
        // replace its value. Each command then becomes its own -e pair, run in the order given.
        argv.insert(argv.end(), options.begin(), options.end());
        for (const auto& command : commands) {
            argv.push_back("-e");
            argv.push_back(command);
        }
        return runProcess(argv);
    }
    std::string logText() const { return TempDevice::read(device.file("caltoday.log")); }
    static std::vector<long> replies(const ProcessResult& result, int message) {
        std::vector<long> values;
        // A reply that carries no value is kept as -1, so it shows up in the comparison instead of
        // vanishing from the count.
        for (const auto& event : result.events())
            if (event.value("event", "") == "reply" && event.value("message", 0) == message)
                values.push_back(event.value("value", -1L));
        return values;
    }
    static std::vector<nlohmann::json> eventsOf(const ProcessResult& result, const std::string& kind) {
        std::vector<nlohmann::json> found;
        for (const auto& event : result.events())
            if (event.value("event", "") == kind) found.push_back(event);
        return found;
    }
    // The parameters of every launch, in order.
    static std::vector<std::string> launches(const ProcessResult& result) {
        std::vector<std::string> parameters;
        for (const auto& event : eventsOf(result, "launch"))
            parameters.push_back(event.value("parameters", ""));
        // A launch without parameters yields an empty string, which keeps the positions in step
        // with the launches.
        return parameters;
    }
    static void expectNoLeaks(const ProcessResult& result) {
        // An empty object list alone proves nothing if the host ended before it reported, so at
        // least one live-objects event is required as well.
        bool reported = false;
        for (const auto& event : result.events()) {
            if (event.value("event", "") != "live-objects") continue;
            reported = true;
            EXPECT_TRUE(event["objects"].empty()) << event.dump();
        }
        EXPECT_TRUE(reported) << result.out;
    }
    // The values of the settings key as "Name=value", in the order the file holds them.
    std::vector<std::string> storedSettings() const {
        std::string registry = device.registryText();
        std::smatch section;
        // Captures the run of lines after the key's header that start with a quote, which ends at
        // a blank line or the next header. Case is ignored because registry key names are
        // case-insensitive. A missing key and a key without values both give an empty result.
        if (!std::regex_search(
                registry, section,
                std::regex(R"(\[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today\]\r?\n((?:"[^\n]*\r?\n)*))",
                           std::regex::icase)))
            return {};
        // A named copy, because the regex iterators below point into this string while they run.
        std::string values = section[1];
        std::regex value(R"re("(\w+)"=dword:([0-9a-fA-F]{8}))re");
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(values.begin(), values.end(), value);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str() + "=" +
                            std::to_string(int32_t(uint32_t(std::stoul((*it)[2].str(), nullptr, 16)))));
        return found;
    }
    // A device whose settings key already holds these five values.
    void storeSettings(int low, int high, int calendarView, int notesView, int upcoming) {
        // Replaces the whole registry file, so call it before run; keys written earlier are lost.
        // Binary mode keeps each CR LF as written.
        std::ofstream out(device.path() / "registry.reg", std::ios::binary | std::ios::trunc);
        char line[64];
        out << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today]\r\n";
        const std::pair<const char*, int> values[] = {{"LowLimit", low},
                                                      {"HighLimit", high},
                                                      {"CalendarView", calendarView},
                                                      {"NotesView", notesView},
                                                      {"Upcoming", upcoming}};
        for (const auto& [name, number] : values) {
            // The longest line, for CalendarView, takes 31 characters and fits the buffer. A
            // negative number is written as its 32-bit pattern, -1 as ffffffff, which
            // storedSettings turns back into -1.
            std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\r\n", name, unsigned(number));
            out << line;
        }
    }

    TempDevice device;
};
