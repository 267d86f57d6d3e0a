// Writes the host's documents that come from its option and command tables,
// so that they cannot drift from what the host accepts:
//   today-host-docs readme-options    the option list of host/README.md
//   today-host-docs readme-commands   the command table of host/README.md
//   today-host-docs readme-window-keys the keys of the window in host/README.md
//   today-host-docs man               the manual page today-host(1)
//   today-host-docs bash-completion   its completion for bash
//   today-host-docs icon FILE         the window's icon as PNG, for the desktop entry
#include <cstdio>
#include <string>

#include "app_icon.h"
#include "cli/bash_completion.h"
#include "cli/manual_page.h"
#include "command_table.h"
#include "device_profiles.h"
#include "options.h"
#include "window_keys.h"

namespace {

// Builds the whole page as roff source in one string. The fixed text carries its own escapes (\\-
// for a minus, \\fB and \\fR for bold and back), while text handed to the cli functions is written
// plain. Options, commands, window keys and profiles come from the tables; the other sections are
// prose to be changed by hand.
std::string manualPage() {
    std::string page =
        ".TH TODAY\\-HOST 1 \"" TODAY_HOST_DATE "\" \"today\\-host " TODAY_HOST_VERSION
        "\" \"User Commands\"\n"
        ".SH NAME\n"
        "today\\-host \\- a Windows Mobile Today screen for one plug\\-in item\n"
        ".SH SYNOPSIS\n"
        ".B today\\-host\n"
        "[\\fIOPTIONS\\fR] [\\fISCRIPT\\fR]\n"
        ".SH DESCRIPTION\n"
        "Loads a Today plug\\-in library the way the device shell does, drives it with the "
        "commands of \\fISCRIPT\\fR (one a line, # starts a comment, \\- reads standard input) "
        "and reports what happens as JSON lines on standard output. Without commands it runs "
        "\\fBquery\\fR once. With \\fB\\-\\-window\\fR the screen is shown in a desktop "
        "window, where the mouse is the stylus.\n"
        ".SH OPTIONS\n";
    page += cli::manualOptions(today::optionTable());
    page += ".SH COMMANDS\n";
    for (const today::CommandSpec& command : today::commandTable())
        page += cli::manualEntry(command.usage(), command.help);
    page += ".SH WINDOW KEYS\n"
            "With \\fB\\-\\-window\\fR the script runs first, in the window; then the device is yours "
            "until the window is closed (\\fB\\-\\-exit\\fR closes it when the script is done). The "
            "mouse is the stylus.\n";
    for (const today::WindowKeySpec& key : today::windowKeyTable())
        page += cli::manualEntry(key.key, key.help);
    // Between .nf and .fi roff keeps the line breaks of the list. A request counts only at the
    // start of a line, so the text before .fi has to end with a newline.
    page += ".SH DEVICE PROFILES\n.nf\n" + cli::roff(today::profileListText()) + ".fi\n";
    // The sample lines are one literal, joined by the compiler before cli::roff sees it, so quotes
    // and braces need only their C++ escapes. No table feeds this section: a change to the form of
    // an event must be carried over here.
    page +=
        ".SH EVENTS\n"
        "One JSON object a line on standard output, in the order things happen:\n"
        ".PP\n.nf\n" +
        cli::roff("{\"event\":\"reply\",\"message\":1267,\"value\":1}\n"
                  "{\"event\":\"launch\",\"file\":\"poutlook.exe\",\"parameters\":\"calendar -vd "
                  "-d20081105\",\"ok\":true}\n"
                  "{\"event\":\"messagebox\",\"caption\":\"About\",\"text\":\"...\",\"type\":0}\n"
                  "{\"event\":\"messagebox\",\"state\":\"closed\",\"result\":1}\n"
                  "{\"event\":\"dialog\",\"state\":\"open\",\"caption\":\"Settings\",\"controls\":[...]}\n"
                  "{\"event\":\"dialog\",\"state\":\"closed\",\"result\":1}\n"
                  "{\"event\":\"store-query\",\"restriction\":\"...\",\"count\":3}\n"
                  "{\"event\":\"faults\",\"faults\":[{\"call\":\"CoInitializeEx\",\"calls\":2,"
                  "\"failed\":1}]}\n"
                  "{\"event\":\"live-objects\",\"objects\":[]}\n") +
        ".fi\n.PP\n"
        "\\fBlive\\-objects\\fR, always the last line, lists the handles and objects the plug\\-in "
        "left alive after it was unloaded.\n";
    page +=
        ".SH ENVIRONMENT\n" +
        cli::manualEntry("XDG_STATE_HOME", "the default device is $XDG_STATE_HOME/varnotoday/device "
                                           "(without it ~/.local/state/varnotoday/device)") +
        cli::manualEntry("XDG_CONFIG_HOME", "the configuration file is $XDG_CONFIG_HOME/varnotoday/config "
                                            "(without it ~/.config/varnotoday/config)") +
        cli::manualEntry("TZ", "the device's zone without --tz: an IANA name (Europe/Ljubljana, "
                               ":Europe/Ljubljana) or a POSIX rule as glibc reads it "
                               "(CET-1CEST,M3.5.0,M10.5.0/3); without it /etc/localtime") +
        cli::manualEntry("LC_ALL, LC_TIME, LANG",
                         "the user's locale without --locale, the first one set; C and POSIX are en-US") +
        cli::manualEntry("SDL_VIDEODRIVER", "the display of --window: offscreen runs it without one");
    // The paths of the default device and of the configuration file also stand under ENVIRONMENT
    // above, so a change to either belongs in both places.
    page +=
        ".SH FILES\n" +
        cli::manualEntry("$XDG_STATE_HOME/varnotoday/device",
                         "the default device: fs/ is its file system, registry.reg its registry, which "
                         "also records the calendar the device was last given") +
        cli::manualEntry("$XDG_CONFIG_HOME/varnotoday/config",
                         "optional defaults, one \"name = value\" a line (# starts a comment): calendar "
                         "(relative to the file's folder), tz, locale and profile, read as the options of "
                         "those names before the command line's, so the command line wins") +
        cli::manualEntry("/usr/share/varnotoday/sample-calendar.ics",
                         "the calendar of a device that was never given one");
    // Codes 1 and 2 divide failures as CommandFailure::exitCode does: 1 when the run itself
    // failed, 2 when the request was wrong or came at the wrong moment.
    page +=
        ".SH EXIT STATUS\n" + cli::manualEntry("0", "the run is done") +
        cli::manualEntry("1", "the run itself failed: the plug-in cannot be loaded, the device registry is "
                              "malformed, there is no display for --window, a picture or standard output "
                              "cannot be written, a change of the device registry could not be saved") +
        cli::manualEntry("2", "a bad option or value, a file named on the command line that does not exist, "
                              "an unparsable script line, or a command that does not fit the moment");
    // Every dash in the examples is written \\- because roff may print a bare one as a typographic
    // hyphen, which a shell would not take for an option when the line is copied.
    page += ".SH EXAMPLES\n"
            ".nf\n"
            "today\\-host \\-\\-window\n"
            "today\\-host \\-\\-now 2008\\-11\\-05T09:30:00 \\-\\-tz Europe/Ljubljana \\-\\-png today.png\n"
            "today\\-host \\-\\-profile vga \\-e query \\-e \"tap 30 15\" \\-\\-png vga.png\n"
            ".fi\n"
            ".SH SEE ALSO\n"
            ".BR pim\\-query (1)\n";
    return page;
}

} // namespace

// The first argument picks one document. The text documents go to standard output, so a build can
// redirect them, while the icon goes to the named file. Without an argument the name is empty,
// matches no branch and ends at the usage message with status 2.
int main(int argc, char** argv) {
    // Without arguments argv[1] is a null pointer, which must not reach the std::string
    // constructor; hence the test of argc.
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "readme-commands") {
        std::fputs(today::commandMarkdownTable().c_str(), stdout);
        return 0;
    }
    if (what == "readme-options") {
        // The usage line is written out here and only the options below it come from the table.
        std::fputs(("today-host [OPTIONS] [SCRIPT]\n" + today::optionHelpText()).c_str(), stdout);
        return 0;
    }
    if (what == "readme-window-keys") {
        std::fputs(today::windowKeyHelpText().c_str(), stdout);
        return 0;
    }
    if (what == "bash-completion") {
        // "list" is offered next to the profile names as a value of --profile. Each name is added
        // with a blank before it, so the result is one list of words.
        std::string profiles = "list", verbs;
        for (const today::DeviceProfile& profile : today::deviceProfiles())
            profiles += " " + std::string(profile.name);
        for (const today::CommandSpec& command : today::commandTable()) {
            // Only the first word of a verb is offered: "a b" gives "a". For a verb without a
            // blank, find returns npos and substr keeps the whole word.
            const std::string verb = std::string(command.verb).substr(0, std::string(command.verb).find(' '));
            // The blanks on both sides make the search match whole words, so "set" is still added
            // when " settings " is already listed. Verbs that share a first word are listed once.
            if (verbs.find(" " + verb + " ") == std::string::npos) verbs += " " + verb + " ";
        }
        // Maps an option to the words offered after it. Those for --profile and -e follow the
        // tables; those for --trace and --scale are spelled out here and need a change by hand
        // when the accepted values change.
        std::fputs(cli::bashCompletion(
                       "today-host", today::optionTable(),
                       {{"--profile", profiles}, {"--trace", "store"}, {"--scale", "1 2 3"}, {"-e", verbs}},
                       true)
                       .c_str(),
                   stdout);
        return 0;
    }
    // Needs exactly one file name: with none, or with more than one, the call falls through to the
    // usage message and status 2.
    if (what == "icon" && argc == 3) {
        std::string error;
        if (today::writePng(argv[2], today::applicationIcon(), &error)) return 0;
        std::fprintf(stderr, "today-host-docs: %s\n", error.c_str());
        return 1;
    }
    if (what == "man") {
        std::fputs(manualPage().c_str(), stdout);
        return 0;
    }
    // Reached by an unknown name too. The list repeats the names tested above, so a new document
    // needs a branch and an entry here.
    std::fprintf(stderr, "usage: today-host-docs "
                         "readme-options|readme-commands|readme-window-keys|man|bash-completion|icon FILE\n");
    return 2;
}
