// Writes the host's documents that come from its option and command tables,
// so that they cannot drift from what the host accepts:
//   today-host-docs readme-options    the option list of host/README.md
//   today-host-docs readme-commands   the command table of host/README.md
//   today-host-docs readme-window-keys the keys of the window in host/README.md
//   today-host-docs man               the manual page today-host(1)
#include <cstdio>
#include <string>

#include "cli/manual_page.h"
#include "command_table.h"
#include "device_profiles.h"
#include "options.h"
#include "window_keys.h"

namespace {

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
    page += ".SH WINDOW KEYS\n";
    for (const today::WindowKeySpec& key : today::windowKeyTable())
        page += cli::manualEntry(key.key, key.help);
    page += ".SH DEVICE PROFILES\n.nf\n" + cli::roff(today::profileListText()) + ".fi\n";
    page +=
        ".SH EXIT STATUS\n"
        "0 the run is done; 1 the run itself failed (the plug\\-in cannot be loaded, the device registry is "
        "malformed, no display for \\fB\\-\\-window\\fR); 2 a bad option, script line or command.\n"
        ".SH FILES\n"
        ".TP\n.I $XDG_STATE_HOME/varnotoday/device\n"
        "the default device: \\fIfs/\\fR is its file system, \\fIregistry.reg\\fR its registry.\n"
        ".SH EXAMPLES\n"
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

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "readme-commands") {
        std::fputs(today::commandMarkdownTable().c_str(), stdout);
        return 0;
    }
    if (what == "readme-options") {
        std::fputs(("today-host [OPTIONS] [SCRIPT]\n" + today::optionHelpText()).c_str(), stdout);
        return 0;
    }
    if (what == "readme-window-keys") {
        std::fputs(today::windowKeyHelpText().c_str(), stdout);
        return 0;
    }
    if (what == "man") {
        std::fputs(manualPage().c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "usage: today-host-docs readme-options|readme-commands|readme-window-keys|man\n");
    return 2;
}
