// A device of the test's own with the plug-in's log open on it: en-US, UTC,
// the clock frozen at 2008-11-05 10:00:00, the settings at their defaults.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/growable_array.h"
#include "diagnostics/diagnostic_log.h"
#include "occurrences.h"
#include "settings/item_settings.h"
#include "shell/plugin_state.h"
#include "temp_device.h"
#include "wce/host.h"

// The entries of an array, for comparing with a list.
inline std::vector<int> entries(const IntArray& array) { return {array.data, array.data + array.count}; }

class PluginLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(wce::host::setLocale("en-US", &error)) << error;
        ASSERT_TRUE(wce::host::setTimeZone("UTC", &error)) << error;
        ASSERT_TRUE(wce::host::freezeClock(2008, 11, 5, 10, 0, 0, &error)) << error;
        itemSettings = ItemSettings{};
        ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
        pluginState.log = &log;
    }
    void TearDown() override {
        wce::host::disarmFaults();
        pluginState.log = nullptr;
        closeLog(&log);
        itemSettings = ItemSettings{};
    }
    // What the log holds so far; the log stays open for the test.
    std::string logText() {
        closeLog(&log);
        std::string text = TempDevice::read(device.file("caltoday.log"));
        openLog(&log, TEXT("\\caltoday.log"));
        return text;
    }

    TempDevice device;
    DiagnosticLog log;
};
