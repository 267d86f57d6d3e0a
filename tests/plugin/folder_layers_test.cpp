// The plug-in's folders depend one way: no folder includes a header of a
// folder that, through its own includes, comes back to it. shell/ composes
// the others; data/ is the bottom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One include that crosses from one folder into another.
struct Crossing {
    std::string file; // relative to the root, with its line
    std::string header;
};

using FolderGraph = std::map<std::string, std::map<std::string, Crossing>>;

// The folder a quoted include of file names, resolved as the plug-in's build
// does: beside the file, then from the root, then from data/. Empty for a
// header outside the root (a Windows or library header).
std::string includedFolder(const fs::path& root, const fs::path& file, const std::string& header) {
    for (const fs::path& base : {file.parent_path(), root, root / "data"}) {
        const fs::path candidate = base / header;
        if (fs::exists(candidate)) return fs::relative(fs::canonical(candidate), root).begin()->string();
    }
    return {};
}

FolderGraph folderIncludes(const fs::path& tree) {
    const fs::path root = fs::canonical(tree);
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    FolderGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        const fs::path relative = fs::relative(file, root);
        if (std::distance(relative.begin(), relative.end()) < 2) continue; // not in a folder
        const std::string from = relative.begin()->string();
        std::ifstream in(file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string to = includedFolder(root, file, match[1]);
            if (to.empty() || to == from || graph[from].count(to)) continue;
            graph[from][to] = {relative.string() + ":" + std::to_string(lineNumber), match[1]};
        }
    }
    return graph;
}

// Every cycle between folders, each as "a -> b -> a" with the include behind
// every step; a cycle is reported once, from its smallest folder name.
std::vector<std::string> folderCycles(const FolderGraph& graph) {
    std::vector<std::string> cycles;
    std::set<std::string> reported;
    for (const auto& [start, ignored] : graph) {
        // Paths from start, one folder at a time, that never revisit a folder.
        std::vector<std::vector<std::string>> paths = {{start}};
        while (!paths.empty()) {
            std::vector<std::string> path = std::move(paths.back());
            paths.pop_back();
            auto edges = graph.find(path.back());
            if (edges == graph.end()) continue;
            for (const auto& [next, crossing] : edges->second) {
                if (next == start) {
                    std::vector<std::string> cycle = path;
                    cycle.push_back(start);
                    std::set<std::string> members(cycle.begin(), cycle.end());
                    std::string key;
                    for (const auto& m : members)
                        key += m + " ";
                    if (*members.begin() != start || !reported.insert(key).second) continue;
                    std::string text = start;
                    for (size_t i = 1; i < cycle.size(); ++i) {
                        const Crossing& step = graph.at(cycle[i - 1]).at(cycle[i]);
                        text += " -> " + cycle[i] + " (" + step.file + " includes \"" + step.header + "\")";
                    }
                    cycles.push_back(text);
                } else if (next > start && std::find(path.begin(), path.end(), next) == path.end()) {
                    std::vector<std::string> longer = path;
                    longer.push_back(next);
                    paths.push_back(std::move(longer));
                }
            }
        }
    }
    return cycles;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(PluginFolders, IncludeEachOtherOneWayOnly) {
    const fs::path plugin = fs::path(WCE_SOURCE_DIR) / "plugin";
    const FolderGraph graph = folderIncludes(plugin);
    ASSERT_TRUE(graph.count("shell")) << "no includes found below " << plugin;
    const std::vector<std::string> cycles = folderCycles(graph);
    EXPECT_TRUE(cycles.empty()) << "folders that include each other:\n" << listed(cycles);
    EXPECT_FALSE(graph.count("data"))
        << "data/ is the bottom; it includes " << graph.at("data").begin()->first;
}

// A tree of its own: a -> b -> c -> a, and d -> a, which is no cycle.
TEST(PluginFolders, ACycleIsReportedWithTheIncludesThatMakeIt) {
    const fs::path tree = fs::temp_directory_path() / ("folder-layers-" + std::to_string(::getpid()));
    fs::remove_all(tree);
    auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((tree / name).parent_path());
        std::ofstream(tree / name) << text;
    };
    write("a/one.h", "#pragma once\n#include \"b/two.h\"\n");
    write("b/two.h", "#pragma once\n#include <windows.h>\n#include \"three.h\"\n");
    write("b/three.h", "#include \"c/four.h\"\n");
    write("c/four.h", "  #  include \"a/one.h\"\n");
    write("d/five.cpp", "#include \"a/one.h\"\n#include \"missing.h\"\n");
    const std::vector<std::string> cycles = folderCycles(folderIncludes(tree));
    fs::remove_all(tree);
    ASSERT_EQ(cycles.size(), 1u) << listed(cycles);
    EXPECT_EQ(cycles[0],
              "a -> b (a/one.h:2 includes \"b/two.h\") -> c (b/three.h:1 includes \"c/four.h\") -> a "
              "(c/four.h:1 includes \"a/one.h\")");
}

} // namespace
