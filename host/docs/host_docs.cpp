// Writes the host's documents that come from its option and command tables,
// so that they cannot drift from what the host accepts:
//   today-host-docs readme-options    the option list of host/README.md
//   today-host-docs readme-commands   the command table of host/README.md
#include <cstdio>
#include <string>

#include "command_table.h"
#include "options.h"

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
    std::fprintf(stderr, "usage: today-host-docs readme-options|readme-commands\n");
    return 2;
}
