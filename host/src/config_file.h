// The optional configuration file, $XDG_CONFIG_HOME/varnotoday/config:
// defaults for the calendar, the zone, the locale and the profile, one
// "name = value" a line, '#' starting a comment. Its values are read as the
// options of the same names put before the command line's, so the command
// line wins.
#pragma once
#include <string>
#include <vector>

namespace today {

struct ConfigFile {
    std::vector<std::string> arguments; // "--calendar", "/abs/path.ics", ...
    std::string error;                  // "PATH:LINE: ..."; empty when the file is fine or absent
};

// One of the user's folders as the XDG base directories place them: $VARIABLE
// when it is set, else $HOME/UNDER_HOME ("XDG_CONFIG_HOME", ".config").
std::string userFolder(const char* variable, const char* underHome);

// The file's place: $XDG_CONFIG_HOME/varnotoday/config, else
// $HOME/.config/varnotoday/config.
std::string configFilePath();

// An absent file gives no arguments and no error. A relative calendar is
// taken from the file's folder.
ConfigFile readConfigFile(const std::string& path);

} // namespace today
