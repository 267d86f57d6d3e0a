/*
 * Turns lines of script text into Command values. parseCommand handles one line: it strips the
 * comment, finds the table entry with the longest matching verb and reads the arguments in the
 * shape that entry asks for. parseScriptLine adds the line's place to the command or the error;
 * its callers differ in where lines come from: a whole text, the -e expressions, or a LineSource
 * read as the script runs. Reading stops at the first bad line, and the commands before it stay in
 * the result.
 */
#include "script.h"

#include "command_table.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace today {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// A '#' at the start of a word begins a comment; one inside a word (or inside
// double quotes) is text.
std::string stripComment(const std::string& line) {
    // In 'a#b # c' the first '#' follows a letter and stays, the second follows a space and cuts
    // the line. An unclosed quote keeps quoted true to the end, so a later '#' stays text.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

bool parseNumber(const std::string& text, long long min, long long max, long long* value) {
    long long parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}

// The text after the first `count` words, with one pair of enclosing quotes removed.
std::string restAfterWords(const std::string& line, int count) {
    // Works on the line and not on split words, so spaces inside the rest survive, however many
    // stand together.
    size_t at = 0;
    for (int word = 0; word < count; ++word) {
        while (at < line.size() && isSpace(line[at]))
            ++at;
        while (at < line.size() && !isSpace(line[at]))
            ++at;
    }
    std::string rest = trim(line.substr(at));
    // The size test keeps a lone quote mark from counting as both ends of a pair.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

} // namespace

namespace {

// The words of a table entry's verb, split once for every line that is read.
const std::vector<std::string>& verbWords(const CommandSpec& spec) {
    // Filled in table order, so an entry and its words have the same index.
    static const std::vector<std::vector<std::string>> split = [] {
        std::vector<std::vector<std::string>> verbs;
        for (const CommandSpec& each : commandTable())
            verbs.push_back(splitWords(each.verb));
        return verbs;
    }();
    // The index comes from the entry's address, so spec must refer into commandTable() itself; a
    // copy would give a meaningless index.
    return split[static_cast<size_t>(&spec - commandTable().data())];
}

// The table's entry whose words begin the line, the longer verb first; null
// when none does.
const CommandSpec* matchVerb(const std::vector<std::string>& words) {
    const CommandSpec* best = nullptr;
    size_t bestWords = 0;
    for (const CommandSpec& spec : commandTable()) {
        const std::vector<std::string>& verb = verbWords(spec);
        // Passing over verbs no longer than the best so far makes the table's order unimportant. A
        // verb longer than the line must be skipped, or std::equal would read past the end of
        // words.
        if (verb.size() <= bestWords || verb.size() > words.size()) continue;
        if (std::equal(verb.begin(), verb.end(), words.begin())) {
            best = &spec;
            bestWords = verb.size();
        }
    }
    return best;
}

// For a first word that starts several commands ("dialog"), all of their forms.
std::string formsStartingWith(const std::string& first) {
    std::vector<std::string> forms;
    for (const CommandSpec& spec : commandTable())
        if (verbWords(spec).front() == first) forms.push_back("'" + spec.usage() + "'");
    std::string text;
    // Three forms are joined as 'a', 'b' or 'c', two as 'a' or 'b'.
    for (size_t i = 0; i < forms.size(); ++i)
        text += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + forms[i];
    return text;
}

} // namespace

bool parseCommand(const std::string& rawLine, std::vector<Command>* out, std::string* error) {
    const std::string line = trim(stripComment(rawLine));
    const std::vector<std::string> words = splitWords(line);
    // A blank or comment line succeeds and adds nothing; callers can tell by the unchanged size of
    // out.
    if (words.empty()) return true;
    auto refuse = [&](const std::string& why) {
        *error = why;
        return false;
    };
    const CommandSpec* spec = matchVerb(words);
    if (!spec) {
        const std::string forms = formsStartingWith(words[0]);
        if (forms.empty()) return refuse("unknown command '" + words[0] + "'");
        return refuse("'" + line + "': expected " + forms);
    }
    Command c;
    c.source = line;
    c.kind = spec->kind;
    const size_t verbCount = verbWords(*spec).size();
    // The arguments' words, after the verb's.
    const std::vector<std::string> args(words.begin() + long(verbCount), words.end());
    auto expectArgs = [&](size_t count) {
        if (args.size() == count) return true;
        return refuse("'" + line + "': expected '" + spec->usage() + "'");
    };
    auto controlId = [&](const std::string& word) {
        long long id = 0;
        // The range takes in a 16-bit id read as signed or as unsigned, so both -1 and 65535 pass.
        if (!parseNumber(word, -32768, 65535, &id))
            return refuse("'" + line + "': the control id must be a number");
        c.id = int(id);
        return true;
    };

    switch (spec->shape) {
    case ArgumentShape::None:
        if (!expectArgs(0)) return false;
        break;
    case ArgumentShape::Point: {
        if (!expectArgs(2)) return false;
        long long x = 0, y = 0;
        if (!parseNumber(args[0], -32768, 65535, &x) || !parseNumber(args[1], -32768, 65535, &y))
            return refuse("'" + line + "': X and Y must be whole pixel numbers");
        c.x = int(x);
        c.y = int(y);
        break;
    }
    case ArgumentShape::Duration: {
        if (!expectArgs(1)) return false;
        const std::string& amount = args[0];
        static const struct {
            char unit;
            int64_t seconds;
        } units[] = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
        long long n = 0;
        int64_t scale = 0;
        // For '5m' the last letter sets scale to 60, and the 5 before it gives 300 seconds. A
        // letter alone leaves an empty number, which parseNumber refuses.
        for (const auto& u : units)
            if (!amount.empty() && amount.back() == u.unit) scale = u.seconds;
        if (scale == 0 || !parseNumber(amount.substr(0, amount.size() - 1), 0, 100000000, &n))
            return refuse("'" + line + "': expected a whole number with s, m, h or d, e.g. 'advance 5m'");
        // Can't overflow: the largest product, 100000000 times 86400, fits easily in 64 bits.
        c.seconds = n * scale;
        break;
    }
    case ArgumentShape::Time: {
        if (!expectArgs(1)) return false;
        std::string why;
        auto time = parseDeviceTime(args[0], &why);
        if (!time) return refuse("'" + line + "': " + why);
        c.time = *time;
        break;
    }
    case ArgumentShape::File:
        // Taken from the line and not from args, so a name may hold spaces. Quotes with nothing
        // between them count as no name.
        c.file = restAfterWords(line, int(verbCount));
        if (c.file.empty()) return refuse("'" + line + "': expected '" + spec->usage() + "'");
        break;
    case ArgumentShape::ControlId:
        if (!expectArgs(1) || !controlId(args[0])) return false;
        break;
    case ArgumentShape::KeyName: {
        const std::string name = restAfterWords(line, int(verbCount));
        if (!parseKeyName(name, &c.key))
            return refuse("'" + line + "': expected a key: " + std::string(keyNames()));
        break;
    }
    case ArgumentShape::ControlIdText:
        if (args.empty()) return refuse("'" + line + "': expected '" + spec->usage() + "'");
        if (!controlId(args[0])) return false;
        // Skips the id as well as the verb. The text may be empty, since only the id is required.
        c.text = restAfterWords(line, int(verbCount) + 1);
        break;
    }
    // Reached only when every argument was good, so a refused line leaves out as it was.
    out->push_back(std::move(c));
    return true;
}

bool parseScriptLine(const std::string& line, const std::string& place, ScriptResult* result) {
    const size_t before = result->commands.size();
    std::string why;
    if (!parseCommand(line, &result->commands, &why)) {
        result->error = place + ": " + why;
        return false;
    }
    // Without a new command, back() would be an earlier line's command, or there would be none at
    // all.
    if (result->commands.size() > before) result->commands.back().where = place;
    return true;
}

void parseScriptText(const std::string& text, const std::string& where, ScriptResult* result) {
    std::istringstream stream(text);
    int number = 0;
    // Blank and comment lines are counted too, so the number is the line's own in the text.
    for (std::string line; std::getline(stream, line);)
        if (!parseScriptLine(line, where + ":" + std::to_string(++number), result)) return;
}

void parseExpressions(const std::vector<std::string>& expressions, ScriptResult* result) {
    for (size_t i = 0; i < expressions.size(); ++i)
        if (!parseScriptLine(expressions[i], "-e " + std::to_string(i + 1), result)) return;
}

ScriptStream::ScriptStream(std::unique_ptr<LineSource> lines, std::string where)
    : lines_(std::move(lines)), where_(std::move(where)) {}

// Reads on until one command is added, passing over blank and comment lines. After NotYet the
// count of lines is kept, so the caller can simply call again later.
ScriptStream::Next ScriptStream::next(ScriptResult* result) {
    const size_t before = result->commands.size();
    for (std::string line; result->commands.size() == before;) {
        switch (lines_->next(&line)) {
        case LineSource::Read::End:
            return Next::End;
        case LineSource::Read::NotYet:
            return Next::NotYet;
        case LineSource::Read::TooLong:
            // number_ counts the lines already read whole, so the one that is too long is the
            // next.
            result->error = where_ + ":" + std::to_string(number_ + 1) + ": the line is longer than " +
                            std::to_string(kLongestScriptLine) + " bytes";
            return Next::Error;
        case LineSource::Read::Line:
            break;
        }
        if (!parseScriptLine(line, where_ + ":" + std::to_string(++number_), result)) return Next::Error;
    }
    return Next::Command;
}

} // namespace today
