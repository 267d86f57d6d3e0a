// The host's documents against the tables the host itself runs on.
#include <sstream>

#include <gtest/gtest.h>

#include "command_table.h"
#include "file_text.h"
#include "options.h"
#include "window_keys.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// The command forms --help lists under "Commands:", each up to its help text.
std::vector<std::string> helpCommands(const std::string& help) {
    // Works as a small state machine: nothing counts until the exact line "Commands:" is met, and
    // the first later line without a two-space indent, a blank one included, ends the list.
    std::vector<std::string> forms;
    bool inCommands = false;
    for (const std::string& line : lines(help)) {
        if (line == "Commands:") {
            inCommands = true;
        } else if (inCommands && line.rfind("   ", 0) == 0) {
            // This test must come before the two-space one, since a line with three leading spaces
            // passes both and would be taken for a command.
            continue; // a help text's continued line
        } else if (inCommands && line.rfind("  ", 0) == 0) {
            // The form runs from column 2 to the next double space, so "  tap X Y   some help"
            // gives "tap X Y". With no double space the length is huge and substr takes the rest
            // of the line.
            forms.push_back(line.substr(2, line.find("  ", 2) - 2));
        } else if (inCommands) {
            break;
        }
    }
    return forms;
}

// The first column of the README's command table.
std::vector<std::string> readmeCommands(const std::string& readme) {
    std::vector<std::string> forms;
    // Heading and separator rows lack the opening backtick and drop out. The scan covers the whole
    // README, so a row of another table that opens the same way would be counted too.
    for (const std::string& line : lines(readme))
        if (line.rfind("| `", 0) == 0) forms.push_back(line.substr(3, line.find('`', 3) - 3));
    return forms;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

TEST(HostDocs, HelpAndReadmeListTheSameCommands) {
    const std::string readme = readFileText(WCE_SOURCE_DIR "/host/README.md");
    ASSERT_FALSE(readme.empty()) << "host/README.md not found";
    const auto fromHelp = helpCommands(today::usageText());
    const auto fromReadme = readmeCommands(readme);
    // Ties the parsed list to the real table. Without it, two parsers that both found nothing
    // would agree on the empty list below.
    EXPECT_EQ(fromHelp.size(), today::commandTable().size()) << joined(fromHelp);
    // Comparing the joined text checks the order as well as the names.
    EXPECT_EQ(joined(fromReadme), joined(fromHelp)) << "README commands first, --help's second";

    EXPECT_NE(readme.find(today::optionHelpText()), std::string::npos)
        << "host/README.md's options differ from the host's; replace them with the output of "
           "'build/bin/today-host-docs readme-options':\n"
        << today::optionHelpText();
    // The README must hold the generated text verbatim, spacing and line ends included, because
    // this is a plain substring search.
    const std::string table = today::commandMarkdownTable();
    EXPECT_NE(readme.find(table), std::string::npos)
        << "host/README.md's command table differs from the host's; replace it with the output of "
           "'build/bin/today-host-docs readme-commands':\n"
        << table;
    EXPECT_NE(readme.find(today::windowKeyHelpText()), std::string::npos)
        << "host/README.md's window keys differ from the host's; replace them with the output of "
           "'build/bin/today-host-docs readme-window-keys':\n"
        << today::windowKeyHelpText();
}

} // namespace
