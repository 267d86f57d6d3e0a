// The command line of today-host.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/option_spec.h"
#include "device_profiles.h"
#include "device_time.h"

namespace today {

struct Options {
    std::string device;   // empty: the default device folder
    std::string calendar; // absolute; empty: the sample calendar
    std::string plugin;   // empty: VarnoToday.dll beside today-host
    std::optional<DeviceTime> now;
    std::string timeZone; // empty: from the environment
    std::string locale;   // empty: from the environment
    // From --profile (the default profile without it); --screen and --dpi override.
    std::string profile;
    bool listProfiles = false; // --profile list
    int screenWidth = 240;
    int screenHeight = 320;
    int dpi = 96;
    int titleBarHeight = 0; // 0: the system's caption height
    ThemePicture picture = ThemePicture::Night;
    int themeScale = 1;
    std::optional<uint32_t> background; // 0xRRGGBB
    std::string png;
    std::string fail;
    bool traceStore = false;
    bool window = false;               // --window
    bool exitAfterScript = false;      // --exit
    bool verbose = false;              // --verbose
    int scale = 0;                     // --scale, else 2 on small screens and 1 on others
    bool scaleChosen = false;          // --scale was given
    std::vector<std::string> commands; // -e, in order
    std::string script;                // a file, "-" for stdin, empty for none
    bool help = false;
    bool version = false;
};

struct OptionsResult {
    Options options;
    std::string error;                 // names the option or value at fault; empty when parsing succeeded
    std::vector<std::string> warnings; // options that were taken but do nothing here
};

// isPlatformCall decides which --fail names exist. Paths are checked here
// (a --calendar that does not exist is a bad option), nothing is created.
OptionsResult parseOptions(const std::vector<std::string>& arguments,
                           const std::function<bool(const std::string&)>& isPlatformCall);

// One option as --help and the manual page describe it.
using OptionSpec = cli::OptionSpec;
std::span<const OptionSpec> optionTable();

// The options one a line, as --help lists them.
std::string optionHelpText();
// --help: the options and the commands, from their tables.
std::string usageText();
// --version: the host's version, the plug-in it would load (and whether it is
// there) and the libraries' versions.
std::string versionText(const std::string& plugin, bool pluginFound,
                        const std::vector<std::pair<std::string, std::string>>& libraries);

} // namespace today
