/*
 * Reads the text of a module-definition file into a list of exports. The first pass goes line by
 * line, tracks whether it is inside EXPORTS and builds one entry per export line. Later passes
 * refuse duplicate ordinals and names, then number the entries that gave no ordinal, which must
 * wait until all the explicit ones are known. The caller passes an empty list, because a second
 * list of flags is matched to it by index. On failure the entries read so far stay in the list.
 */
#include "def_file.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace wce::tools {

namespace {
// The '\r' of a CRLF line counts as white space and disappears here.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        result.push_back(word);
    return result;
}

// Refusing empty text also catches "=symbol" and "Name=". The casts matter because the ctype
// functions are undefined for negative char values.
bool isIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
} // namespace

bool parseDefFile(const std::string& text, std::vector<DefExport>* exports, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inExports = false;
    std::vector<bool> explicitOrdinal;
    while (std::getline(in, line)) {
        ++number;
        // Cut before splitting, so a line holding only a comment has no words and is skipped, yet
        // still counts towards the line number.
        if (auto comment = line.find(';'); comment != std::string::npos) line.erase(comment);
        std::vector<std::string> parts = words(line);
        if (parts.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (parts[0] == "EXPORTS") {
            inExports = true;
            // An entry may follow EXPORTS on the same line; the remaining words are then read as
            // that entry.
            parts.erase(parts.begin());
            if (parts.empty()) continue;
        } else if (parts[0] == "LIBRARY" || parts[0] == "NAME" || parts[0] == "DESCRIPTION" ||
                   parts[0] == "VERSION" || parts[0] == "HEAPSIZE" || parts[0] == "STACKSIZE" ||
                   parts[0] == "SECTIONS") {
            inExports = false;
            continue;
        }
        if (!inExports) return fail("'" + parts[0] + "' outside an EXPORTS section");

        DefExport entry;
        std::string head = parts[0];
        // "Open=MyOpen" exports MyOpen under the name Open. Only the first '=' splits, so a second
        // one ends up in the symbol and is refused as no identifier.
        if (auto equals = head.find('='); equals != std::string::npos) {
            entry.name = head.substr(0, equals);
            entry.symbol = head.substr(equals + 1);
        } else {
            entry.name = entry.symbol = head;
        }
        if (!isIdentifier(entry.name) || !isIdentifier(entry.symbol))
            return fail("bad export name '" + head + "'");
        bool hasOrdinal = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string word = parts[i];
            if (word[0] == '@') {
                word.erase(0, 1);
                // "@ 5" is accepted like "@5": a lone '@' takes the next word as its number.
                if (word.empty() && i + 1 < parts.size()) word = parts[++i];
                char* end = nullptr;
                long value = std::strtol(word.c_str(), &end, 10);
                // *end is non-zero when strtol stopped early, as in "12a". The range is what
                // uint16_t holds, without 0, which stands for no ordinal.
                if (word.empty() || *end || value < 1 || value > 0xFFFF)
                    return fail("bad ordinal '" + word + "'");
                entry.ordinal = static_cast<uint16_t>(value);
                hasOrdinal = true;
            } else if (word == "NONAME") {
                // Without a name the ordinal is the only way to reach the function, so it has to
                // come first on the line.
                if (!hasOrdinal) return fail("NONAME without an ordinal");
                entry.name.clear();
            } else if (word == "DATA" || word == "PRIVATE") {
            } else {
                return fail("unknown word '" + word + "'");
            }
        }
        exports->push_back(entry);
        explicitOrdinal.push_back(hasOrdinal);
    }

    std::set<uint16_t> used;
    std::set<std::string> names;
    for (const DefExport& entry : *exports) {
        // Entries still at 0 are skipped here, as they get their number below; NONAME entries are
        // likewise skipped in the name check.
        if (entry.ordinal && !used.insert(entry.ordinal).second) {
            *error = "ordinal " + std::to_string(entry.ordinal) + " exported twice";
            return false;
        }
        if (!entry.name.empty() && !names.insert(entry.name).second) {
            *error = "name " + entry.name + " exported twice";
            return false;
        }
    }
    // Like the Windows linker, exports without an ordinal take the next free ones.
    uint16_t next = 1;
    // With A, B @2 and C, only 2 is taken at first: A gets 1, then C skips 1 and 2 and gets 3.
    for (size_t i = 0; i < exports->size(); ++i) {
        if (explicitOrdinal[i]) continue;
        while (used.count(next))
            ++next;
        (*exports)[i].ordinal = next;
        used.insert(next);
    }
    return true;
}

} // namespace wce::tools
