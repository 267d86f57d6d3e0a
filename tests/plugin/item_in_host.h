// Runs today-host with VarnoToday.dll on a device folder of the test's own:
// en-US, UTC, the clock frozen at 2008-11-05 10:00:00.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_run.h"
#include "temp_device.h"

inline ProcessResult runItemInHost(const TempDevice& device, const std::vector<std::string>& commands,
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
    argv.insert(argv.end(), options.begin(), options.end());
    for (const auto& command : commands) {
        argv.push_back("-e");
        argv.push_back(command);
    }
    return runProcess(argv);
}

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
