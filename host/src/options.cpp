/*
 * Turns the arguments of today-host into an Options value and builds the help and version texts.
 * kOptions serves both sides: the argument reader recognises options by it, and the help is laid
 * out from it. parseOptions checks each word's value as it comes and stops at the first error.
 * What depends on several options, such as screen size, dpi and window scale, is settled after the
 * last word, so options may come in any order.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "cli/argument_reader.h"
#include "cli/help_columns.h"
#include "command_table.h"
#include "window_keys.h"

namespace today {

namespace {

// from_chars stops at the first character it can't use, so end must be the end of the text: '12px'
// stops after 12 and is refused. A leading minus is read, a plus sign or a space is not. *value is
// left alone on failure.
bool parseInt(const std::string& text, int min, int max, int* value) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    if (parsed < min || parsed > max) return false;
    *value = parsed;
    return true;
}

// Splits at the first 'x': 240x320 gives 240 and 320, while 240x320x2 fails because '320x2' is not
// a number. The width may already be stored when the height is refused, so the outputs count only
// on true.
bool parseScreen(const std::string& text, int* width, int* height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), 1, 8192, width) && parseInt(text.substr(x + 1), 1, 8192, height);
}

// Six hex digits with or without a leading '#': 1F3F7F and #1F3F7F both give 0x1F3F7F. The length
// is checked because from_chars would also take fewer digits.
bool parseColour(const std::string& text, uint32_t* colour) {
    std::string hex = text.size() == 7 && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6) return false;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return false;
    *colour = value;
    return true;
}

// Checks each NAME or NAME:N of a --fail list; returns the offending part.
std::string checkFaultSpec(const std::string& spec, const std::function<bool(const std::string&)>& known) {
    size_t start = 0;
    // With 'A:2,B' the first round takes 'A:2' and moves start behind the comma; the second finds
    // no comma, takes 'B' and returns the empty string that means the list is good. A comma at the
    // end leaves an empty last part, which is refused.
    while (true) {
        size_t comma = spec.find(',', start);
        std::string part = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.empty()) return "an empty name in '" + spec + "'";
        size_t colon = part.find(':');
        std::string name = part.substr(0, colon);
        if (!known(name)) return "'" + name + "' is not a platform call";
        int nth = 0;
        if (colon != std::string::npos && !parseInt(part.substr(colon + 1), 1, 1 << 30, &nth))
            return "'" + part + "' needs a call number of 1 or more";
        if (comma == std::string::npos) return {};
        start = comma + 1;
    }
}

// A new option needs a row here and a branch in parseOptions that compares the same name; a row
// without a branch would fall through the chain and set nothing. Rows with an empty second field
// are switches, whose branches do not look at a value.
const OptionSpec kOptions[] = {
    {"--device", "DIR", "the emulated device (default: $XDG_STATE_HOME/varnotoday/device, created)"},
    {"--calendar", "PATH",
     ".ics file or folder of .ics files for the store; the device keeps it (default: the device's, at first "
     "the sample calendar)"},
    {"--plugin", "PATH", "the Today plug-in library (default: VarnoToday.dll beside today-host)"},
    {"--now", "TIME", "freeze the device clock at local TIME, YYYY-MM-DDTHH:MM:SS or YYYY-MM-DD"},
    {"--tz", "ZONE",
     "the device's time zone: an IANA name or a POSIX rule such as CET-1CEST,M3.5.0,M10.5.0/3 (default: $TZ, "
     "else the system's)"},
    {"--locale", "TAG", "the user's default locale, en-US, de-DE, sl_SI, ..."},
    {"--profile", "NAME", "a device's screen, dpi, title bar and theme; 'list' shows them (default qvga)"},
    {"--screen", "WxH", "screen size in pixels (default 240x320; overrides the profile's)"},
    {"--dpi", "N", "what GetDeviceCaps(LOGPIXELSY) reports (default 96; overrides the profile's)"},
    {"--background", "RRGGBB", "a plain background instead of the theme picture"},
    {"--png", "FILE", "write the whole screen to FILE as PNG at the end of the run"},
    {"--fail", "SPEC",
     "platform calls or store methods to fail: NAME or NAME:N (only the Nth call), comma-separated"},
    {"--trace", "store", "report every store query as an event"},
    {"--window", "",
     "show the screen in a desktop window: the mouse is the stylus, the keys are listed below"},
    {"--scale", "N",
     "--window's desktop pixels to a device pixel: 1, 2 or 3 (default 2 up to 400 pixels, else 1)"},
    {"--exit", "", "with --window: close the window when the script is done"},
    {"--verbose", "", "with --window: report every periodic refresh query, also those that change nothing"},
    {"-e", "COMMAND", "one script command; may repeat; runs before SCRIPT"},
    {"--help", "", "print this help and exit", "-h"},
    {"--version", "", "print the host's version, the plug-in it loads and the libraries it uses, and exit"},
};

} // namespace

// On an error the options are filled only as far as parsing had got, so look at error before using
// them. Repeated --fail and -e add up, a second script is refused, and --device or --png, for
// example, keep the last value.
OptionsResult parseOptions(const std::vector<std::string>& arguments,
                           const std::function<bool(const std::string&)>& isPlatformCall) {
    OptionsResult result;
    Options& o = result.options;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    bool scriptGiven = false, screenGiven = false, dpiGiven = false;
    cli::ArgumentReader reader(arguments, kOptions);
    for (cli::ArgumentWord word; reader.next(&word);) {
        if (!word.option) {
            if (scriptGiven) return fail("more than one script: '" + o.script + "' and '" + word.value + "'");
            o.script = word.value;
            scriptGiven = true;
            continue;
        }
        const std::string name = word.option->name;
        const std::string& value = word.value;
        auto bad = [&](const std::string& why) {
            return fail("bad value '" + value + "' for " + name + ": " + why);
        };

        if (name == "--device") {
            if (value.empty()) return bad("a folder is needed");
            o.device = value;
        } else if (name == "--calendar") {
            std::error_code ec;
            if (value.empty() || !std::filesystem::exists(value, ec)) return bad("no such file or folder");
            // Stored absolute, so the path means the same place whatever the current folder is
            // later.
            o.calendar = std::filesystem::absolute(value, ec).lexically_normal().string();
        } else if (name == "--plugin") {
            if (value.empty()) return bad("a library path is needed");
            o.plugin = value;
        } else if (name == "--now") {
            std::string why;
            o.now = parseDeviceTime(value, &why);
            if (!o.now) return bad(why);
        } else if (name == "--tz") {
            if (value.empty()) return bad("a zone name is needed");
            o.timeZone = value;
        } else if (name == "--locale") {
            if (value.empty()) return bad("a locale tag is needed");
            o.locale = value;
        } else if (name == "--profile") {
            // 'list' is a request and not a profile's name, so o.profile stays as it was.
            if (value == "list") {
                o.listProfiles = true;
            } else if (!findProfile(value)) {
                return bad("no such profile; 'today-host --profile list' shows them");
            } else {
                o.profile = value;
            }
        } else if (name == "--screen") {
            if (!parseScreen(value, &o.screenWidth, &o.screenHeight))
                return bad("expected WxH, e.g. 240x320");
            // A flag is needed because the user may ask for exactly the default size, and that
            // must still win over the profile's.
            screenGiven = true;
        } else if (name == "--dpi") {
            if (!parseInt(value, 1, 2400, &o.dpi)) return bad("expected a number of 1 to 2400");
            dpiGiven = true;
        } else if (name == "--background") {
            uint32_t colour = 0;
            if (!parseColour(value, &colour)) return bad("expected RRGGBB, e.g. 1F3F7F");
            o.background = colour;
        } else if (name == "--png") {
            if (value.empty()) return bad("a file name is needed");
            o.png = value;
        } else if (name == "--fail") {
            if (std::string why = checkFaultSpec(value, isPlatformCall); !why.empty()) return bad(why);
            // Joined in the form checkFaultSpec accepts: --fail A --fail B:2 becomes A,B:2.
            o.fail = o.fail.empty() ? value : o.fail + "," + value;
        } else if (name == "--trace") {
            if (value != "store") return bad("the only tracing area is 'store'");
            o.traceStore = true;
        } else if (name == "--window") {
            o.window = true;
        } else if (name == "--exit") {
            o.exitAfterScript = true;
        } else if (name == "--verbose") {
            o.verbose = true;
        } else if (name == "--scale") {
            if (!parseInt(value, 1, 3, &o.scale)) return bad("expected 1, 2 or 3");
            o.scaleChosen = true;
        } else if (name == "-e") {
            o.commands.push_back(value);
        } else if (name == "--help") {
            // Only a flag: the words after --help are still parsed, so a bad option further on is
            // still an error.
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        }
    }
    // The reader keeps its own error, which is asked for once next has returned false and before
    // the options are completed.
    if (!reader.error().empty()) return fail(reader.error());
    // Done after the loop because --window may follow the options that need it.
    if (!o.window) {
        if (o.exitAfterScript) result.warnings.push_back("--exit has no effect without --window");
        if (o.scaleChosen) result.warnings.push_back("--scale has no effect without --window");
        if (o.verbose) result.warnings.push_back("--verbose has no effect without --window");
    }
    // Without a profile the screen is the default's, except the title bar,
    // which then stays the system's caption height.
    const DeviceProfile& profile = o.profile.empty() ? defaultProfile() : *findProfile(o.profile);
    // Size and dpi are settled separately: a profile with --dpi 192 keeps the profile's screen
    // size. The lookup above can't give null, since o.profile is stored only after findProfile has
    // accepted the name.
    if (!screenGiven) {
        o.screenWidth = profile.width;
        o.screenHeight = profile.height;
    }
    if (!dpiGiven) o.dpi = profile.dpi;
    if (!o.profile.empty()) o.titleBarHeight = profile.titleBarHeight;
    o.picture = profile.picture;
    o.themeScale = profile.scale();
    const int longer = std::max(o.screenWidth, o.screenHeight);
    // Zero means --scale was not given, as only 1 to 3 are accepted. A 240x320 screen has 320 as
    // its longer side and gets 2; a 480x640 screen gets 1.
    if (o.scale == 0) o.scale = longer <= 400 ? 2 : 1;
    // Has to wait until the screen size is known, which may come from the profile.
    if (o.scale == 3 && longer > 400)
        return fail("--scale 3 is for screens up to 400 pixels; this one is " +
                    std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight));
    return result;
}

std::span<const OptionSpec> optionTable() { return kOptions; }

std::string optionHelpText() { return cli::optionColumns(kOptions); }

std::string usageText() {
    std::string text = "usage: today-host [OPTIONS] [SCRIPT]\n"
                       "Loads a Today plug-in, drives it with the commands of SCRIPT (one a line, #\n"
                       "starts a comment, - reads standard input) and reports what happens as JSON\n"
                       "lines.\n\n";
    text += optionHelpText() + "\nCommands:\n" + commandHelpText() +
            "Without commands the host runs 'query' once.\n"
            "\nKeys of the window (--window):\n" +
            windowKeyHelpText() +
            "Exit status: 0 done, 1 the run failed (e.g. the plug-in cannot be loaded),\n"
            "2 a bad option, script line or command.\n";
    return text;
}

std::string versionText(const std::string& plugin, bool pluginFound,
                        const std::vector<std::pair<std::string, std::string>>& libraries) {
    // TODAY_HOST_VERSION must be a string literal, as it is joined at compile time to the literals
    // beside it.
    std::string text = "today-host " TODAY_HOST_VERSION "\n";
    text += "plug-in: " + plugin + (pluginFound ? "\n" : " (not found)\n");
    for (const auto& [name, version] : libraries)
        text += name + " " + version + "\n";
    return text;
}

} // namespace today
