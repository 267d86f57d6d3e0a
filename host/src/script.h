// The host's script: one command a line, '#' starts a comment.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device_time.h"
#include "key_press.h"
#include "line_source.h"

namespace today {

struct Command {
    enum class Kind {
        Query,
        ClearCache,
        Tap,
        Down,
        Up,
        Paint,
        Advance,
        SetClock,
        SettingsChange,
        Rebuild,
        Screenshot,
        ItemShot,
        Key,
        DialogClick,
        DialogTap,
        DialogType,
        DialogDone,
        DialogClose,
        MessageBoxOk,
        Select,
        Reload,
    };
    Kind kind = Kind::Query;
    int x = 0; // Tap, Down, Up, DialogTap
    int y = 0;
    int64_t seconds = 0; // Advance
    DeviceTime time;     // SetClock
    std::string file;    // Screenshot, ItemShot
    KeyPress key;        // Key
    int id = 0;          // DialogClick, DialogType
    std::string text;    // DialogType
    std::string where;   // "FILE:LINE" or "-e N", for messages
    std::string source;  // the line as written
};

struct ScriptResult {
    std::vector<Command> commands;
    std::string error; // "WHERE: why"; empty on success
};

// One line; a blank or comment-only line gives no command and no error.
// The error names the command, not the place; callers add where.
bool parseCommand(const std::string& line, std::vector<Command>* out, std::string* error);

// where names each line for messages: a file name (lines are numbered from 1)
// or, for -e, the prefix "-e" (arguments numbered from 1).
void parseScriptText(const std::string& text, const std::string& where, ScriptResult* result);
void parseExpressions(const std::vector<std::string>& expressions, ScriptResult* result);
// One line at place ("FILE:LINE", "-e N"): its command, if any, is appended
// to result; false with result->error set when the line does not parse.
bool parseScriptLine(const std::string& line, const std::string& place, ScriptResult* result);

// A script read as it runs (standard input, a pipe): each call reads only as
// many lines as it takes to give one command, so a program at the other end
// can wait for a command's events before it writes the next line.
class ScriptStream {
public:
    ScriptStream(std::unique_ptr<LineSource> lines, std::string where);
    enum class Next { Command, End, Error, NotYet };
    // Command: one command appended to result; Error: result->error names the
    // line; NotYet: the lines that have come give no command yet (from a
    // source that does not wait), so the next call goes on from there.
    Next next(ScriptResult* result);

private:
    std::unique_ptr<LineSource> lines_;
    std::string where_;
    int number_ = 0;
};

} // namespace today
