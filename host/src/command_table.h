// Every script command of the host, described once: the words a script
// writes, the arguments that follow, the runner's handler and the help line.
// The parser, the dispatch, --help, the manual page and the README's table
// all come from this one list.
#pragma once
#include <span>
#include <string>

#include "script.h"

namespace today {

class CommandRunner;
struct CommandFailure;

// How the words after the verb are read.
enum class ArgumentShape {
    None,          // nothing follows
    Point,         // X Y, whole pixel numbers
    Duration,      // N with s, m, h or d
    Time,          // YYYY-MM-DDTHH:MM:SS
    File,          // the rest of the line, one pair of enclosing quotes removed
    ControlId,     // one number
    ControlIdText, // a number, then the rest of the line as text (may be empty)
    KeyName,       // a key's name or one character, one pair of enclosing quotes removed
};

struct CommandSpec {
    const char* verb;      // one or two words: "tap", "dialog click"
    const char* arguments; // as the help shows them: "X Y"; "" for none
    Command::Kind kind;
    ArgumentShape shape;
    bool (CommandRunner::*handler)(const Command&, CommandFailure*);
    const char* help;

    // "tap X Y": the form a script writes.
    std::string usage() const;
};

std::span<const CommandSpec> commandTable();
// Null for a kind the table does not list.
const CommandSpec* findCommand(Command::Kind kind);

// The commands as the help text lists them, one a line, and as the Markdown
// table of host/README.md.
std::string commandHelpText();
std::string commandMarkdownTable();

} // namespace today
