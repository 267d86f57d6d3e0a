#include "script.h"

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
    size_t at = 0;
    for (int word = 0; word < count; ++word) {
        while (at < line.size() && isSpace(line[at]))
            ++at;
        while (at < line.size() && !isSpace(line[at]))
            ++at;
    }
    std::string rest = trim(line.substr(at));
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

} // namespace

bool parseCommand(const std::string& rawLine, std::vector<Command>* out, std::string* error) {
    const std::string line = trim(stripComment(rawLine));
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    Command c;
    c.source = line;
    const std::string& verb = words[0];
    auto refuse = [&](const std::string& why) {
        *error = why;
        return false;
    };
    auto expectWords = [&](size_t count, const char* usage) {
        if (words.size() != count) {
            *error = "'" + line + "': expected '" + usage + "'";
            return false;
        }
        return true;
    };
    auto point = [&](const char* usage) {
        if (!expectWords(3, usage)) return false;
        long long x = 0, y = 0;
        if (!parseNumber(words[1], -32768, 65535, &x) || !parseNumber(words[2], -32768, 65535, &y))
            return refuse("'" + line + "': X and Y must be whole pixel numbers");
        c.x = int(x);
        c.y = int(y);
        return true;
    };
    auto controlId = [&](const std::string& word) {
        long long id = 0;
        if (!parseNumber(word, -32768, 65535, &id))
            return refuse("'" + line + "': the control id must be a number");
        c.id = int(id);
        return true;
    };

    if (verb == "query" || verb == "clear-cache" || verb == "paint" || verb == "settings-change" ||
        verb == "rebuild") {
        if (!expectWords(1, verb.c_str())) return false;
        c.kind = verb == "query"             ? Command::Kind::Query
                 : verb == "clear-cache"     ? Command::Kind::ClearCache
                 : verb == "paint"           ? Command::Kind::Paint
                 : verb == "settings-change" ? Command::Kind::SettingsChange
                                             : Command::Kind::Rebuild;
    } else if (verb == "tap" || verb == "down" || verb == "up") {
        if (!point((verb + " X Y").c_str())) return false;
        c.kind = verb == "tap"    ? Command::Kind::Tap
                 : verb == "down" ? Command::Kind::Down
                                  : Command::Kind::Up;
    } else if (verb == "advance") {
        if (!expectWords(2, "advance N{s,m,h,d}")) return false;
        const std::string& amount = words[1];
        static const struct {
            char unit;
            int64_t seconds;
        } units[] = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
        long long n = 0;
        int64_t scale = 0;
        for (const auto& u : units)
            if (!amount.empty() && amount.back() == u.unit) scale = u.seconds;
        if (scale == 0 || !parseNumber(amount.substr(0, amount.size() - 1), 0, 100000000, &n))
            return refuse("'" + line + "': expected a whole number with s, m, h or d, e.g. 'advance 5m'");
        c.kind = Command::Kind::Advance;
        c.seconds = n * scale;
    } else if (verb == "set-clock") {
        if (!expectWords(2, "set-clock YYYY-MM-DDTHH:MM:SS")) return false;
        auto time = parseDeviceTime(words[1]);
        if (!time) return refuse("'" + line + "': expected a time YYYY-MM-DDTHH:MM:SS");
        c.kind = Command::Kind::SetClock;
        c.time = *time;
    } else if (verb == "screenshot" || verb == "item-shot") {
        c.file = restAfterWords(line, 1);
        if (c.file.empty()) return refuse("'" + line + "': expected '" + verb + " FILE'");
        c.kind = verb == "screenshot" ? Command::Kind::Screenshot : Command::Kind::ItemShot;
    } else if (verb == "dialog") {
        const std::string what = words.size() > 1 ? words[1] : "";
        if (what == "click") {
            if (!expectWords(3, "dialog click ID") || !controlId(words[2])) return false;
            c.kind = Command::Kind::DialogClick;
        } else if (what == "type") {
            if (words.size() < 3) return refuse("'" + line + "': expected 'dialog type ID TEXT'");
            if (!controlId(words[2])) return false;
            c.kind = Command::Kind::DialogType;
            c.text = restAfterWords(line, 3);
        } else if (what == "done" || what == "close") {
            if (!expectWords(2, ("dialog " + what).c_str())) return false;
            c.kind = what == "done" ? Command::Kind::DialogDone : Command::Kind::DialogClose;
        } else {
            return refuse("'" + line +
                          "': expected 'dialog click ID', 'dialog type ID TEXT', 'dialog done' or "
                          "'dialog close'");
        }
    } else if (verb == "msgbox") {
        if (words.size() != 2 || words[1] != "ok") return refuse("'" + line + "': expected 'msgbox ok'");
        c.kind = Command::Kind::MessageBoxOk;
    } else {
        return refuse("unknown command '" + verb + "'");
    }
    out->push_back(std::move(c));
    return true;
}

void parseScriptText(const std::string& text, const std::string& where, ScriptResult* result) {
    std::istringstream stream(text);
    int number = 0;
    for (std::string line; std::getline(stream, line);) {
        ++number;
        const std::string place = where + ":" + std::to_string(number);
        size_t before = result->commands.size();
        std::string why;
        if (!parseCommand(line, &result->commands, &why)) {
            result->error = place + ": " + why;
            return;
        }
        if (result->commands.size() > before) result->commands.back().where = place;
    }
}

void parseExpressions(const std::vector<std::string>& expressions, ScriptResult* result) {
    for (size_t i = 0; i < expressions.size(); ++i) {
        const std::string place = "-e " + std::to_string(i + 1);
        size_t before = result->commands.size();
        std::string why;
        if (!parseCommand(expressions[i], &result->commands, &why)) {
            result->error = place + ": " + why;
            return;
        }
        if (result->commands.size() > before) result->commands.back().where = place;
    }
}

} // namespace today
