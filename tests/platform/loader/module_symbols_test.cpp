// A built module exports exactly one symbol of its own, the descriptor the
// loader reads; everything else in it stays local.
#include <cstdio>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Runs nm on the file and keeps the last space-separated word of each output line, which is the
// symbol name. Error output is merged into the same stream and failures add a marker entry, so a
// broken run shows up as a list mismatch instead of an empty result.
std::vector<std::string> definedDynamicSymbols(const std::string& path) {
    std::vector<std::string> names;
    std::string command = "nm -D --defined-only '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"<nm did not start>"};
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        auto space = text.rfind(' ');
        names.push_back(space == std::string::npos ? text : text.substr(space + 1));
    }
    if (pclose(pipe) != 0) names.push_back("<nm failed>");
    return names;
}

TEST(ModuleSymbols, OnlyTheDescriptorIsExported) {
    for (const char* file : {"probe.dll", "bare.dll", "resprobe.dll", "VarnoToday.dll"}) {
        std::string path = std::string(WCE_BIN_DIR) + "/" + file;
        struct stat info;
        // Only this module may be absent, and it is then skipped. For the others, a missing file
        // makes nm fail and the test with it.
        if (std::string(file) == "VarnoToday.dll" && stat(path.c_str(), &info) != 0) continue;
        EXPECT_THAT(definedDynamicSymbols(path), ::testing::ElementsAre("wce_module_descriptor")) << file;
    }
}

} // namespace
