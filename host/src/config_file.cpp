/*
 * Finds the user's configuration file and turns its lines into option words. configFilePath builds
 * the path through userFolder; readConfigFile walks the lines, cleans them with trimmed and adds
 * two words per setting. The first bad line ends the reading with an error and no arguments, so
 * settings read before it are not applied.
 */
#include "config_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace today {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string userFolder(const char* variable, const char* underHome) {
    const char* folder = std::getenv(variable);
    // A variable set to the empty string counts as unset.
    if (folder && *folder) return folder;
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : "") / fs::path(underHome).make_preferred()).string();
}

std::string configFilePath() {
    return (fs::path(userFolder("XDG_CONFIG_HOME", ".config")) / "varnotoday" / "config").string();
}

ConfigFile readConfigFile(const std::string& path) {
    ConfigFile config;
    std::ifstream file(path, std::ios::binary);
    if (!file) return config;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        auto refuse = [&](const std::string& why) {
            config.arguments.clear();
            config.error = path + ":" + std::to_string(number) + ": " + why;
            return config;
        };
        // Measured before the comment is cut, so an overlong comment is refused too; exactly 4096
        // characters pass.
        if (line.size() > 4096) return refuse("the line is longer than 4096 characters");
        // A '#' anywhere starts the comment, so no value can contain one. The trimming also drops
        // the \r of a CRLF line end, which the binary mode leaves in.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return refuse("expected 'name = value', got '" + line + "'");
        const std::string name = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
        if (name != "calendar" && name != "tz" && name != "locale" && name != "profile")
            return refuse("unknown setting '" + name + "' (calendar, tz, locale and profile are known)");
        if (value.empty()) return refuse("'" + name + "' needs a value");
        std::string argument = value;
        // In /home/u/.config/varnotoday/config, a calendar of ../my.ics becomes
        // /home/u/.config/my.ics.
        if (name == "calendar" && fs::path(value).is_relative())
            argument = (fs::path(path).parent_path() / value).lexically_normal().string();
        config.arguments.push_back("--" + name);
        config.arguments.push_back(argument);
    }
    return config;
}

} // namespace today
