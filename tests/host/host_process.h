// Runs the built today-host as its own process on a fresh device folder and
// collects what it says.
#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../testplugin/testplugin_layout.h"
#include "png_reader.h"
#include "process_run.h"

struct HostResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> events; // every line of out, parsed

    std::vector<nlohmann::json> all(const std::string& name) const;
    // The only event of that name; a test failure when there are none or several.
    nlohmann::json one(const std::string& name) const;
    std::string names() const; // "reply, launch, ..." for messages
};

class HostRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // today-host with the test plug-in, a fixed clock, zone and locale, the
    // fixture's device folder and then the arguments given.
    HostResult run(const std::vector<std::string>& arguments, const std::string& input = "");
    // Exactly the arguments given, nothing added; events false for output that is not JSON.
    HostResult runBare(const std::vector<std::string>& arguments, const std::string& input = "",
                       bool events = true);

    // today-host started with the same arguments as run() and a pipe on each
    // side, to be fed a line at a time.
    class Conversation {
    public:
        Conversation(HostRun& fixture, const std::vector<std::string>& arguments);
        ~Conversation();
        void send(const std::string& line);
        // The next event line; a discarded JSON value when none came within a minute.
        nlohmann::json readEvent();
        // Closes the host's input and waits for it: the rest of its output.
        HostResult finish();
        pid_t pid() const { return child_; }

    private:
        pid_t child_ = -1;
        int in_ = -1, out_ = -1, err_ = -1;
        LineReader lines_{-1};
    };

    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string writeFile(const std::string& name, const std::string& content) const;
    std::string readFile(const std::string& name) const;
    PngPicture picture(const std::string& name) const;

    std::string folder;
    std::string device;
};

std::string testPlugin();
