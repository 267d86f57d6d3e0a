/*
 * Reads the text form of a registry, a REGEDIT4 file, into a tree of keys and values. parseRegedit
 * strips a byte order mark, splits the text into lines, insists on the header, joins continued
 * value lines and hands each key or value line to one LineParser. That parser remembers the key
 * named by the latest key line, and the values that follow go into it. The first error ends the
 * parse with its line number, but keys and values added before it stay in the tree, so callers
 * parse into a scratch tree and adopt it only on success.
 */
#include <unicode/ustring.h>
#include <winreg.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "regedit_format.h"

namespace wce::reg {

namespace {

// Strips spaces and tabs at both ends; text of nothing else gives an empty string. Once the first
// search has found a character, the second must find one too, so its result needs no check.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Converts in two passes: the first only measures, the second fills a string of exactly that
// length. Ill-formed UTF-8 makes it return false.
bool toUtf16(const std::string& utf8, std::u16string* out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    // With no destination buffer ICU reports an overflow for non-empty text even though the length
    // is right, so that one error is expected here.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    out->assign(static_cast<size_t>(length), u'\0');
    // ICU functions do nothing when handed a failure status, so the overflow of the measuring pass
    // must be cleared first.
    status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out->data()), length, nullptr, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes 1 to 8 hex digits without prefix, sign or spaces; the limit of 8 keeps the result within
// 32 bits. "1F" gives 1 * 16 + 15 = 31. On failure *value is left unset, so callers must test the
// result before using it.
bool parseHexNumber(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 8) return false;
    uint32_t result = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0) return false;
        result = result * 16 + static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

class LineParser {
public:
    LineParser(Tree& tree, ParseError* error) : tree_(tree), error_(error) {}

    // Returns false in every case, so that a caller can report and leave in one statement. The
    // error pointer may be null, as it is when refresh() parses.
    bool fail(int line, std::string what) {
        if (error_) *error_ = {line, std::move(what)};
        return false;
    }

    // Makes the key named by a "[ROOT\A\B]" line current, creating the levels that do not exist
    // yet. The caller has seen the opening '['; a lone "[" fails the test for ']', so the text has
    // at least two characters when the brackets are cut off.
    bool keyLine(int line, const std::string& text) {
        if (text.back() != ']') return fail(line, "a key line must end with ']'");
        std::string inner = text.substr(1, text.size() - 2);
        if (!inner.empty() && inner[0] == '-')
            return fail(line, "key deletion ([-...]) has no place in a stored registry");
        std::u16string path;
        if (!toUtf16(inner, &path)) return fail(line, "the key name is not valid UTF-8");
        std::vector<std::u16string> parts;
        size_t start = 0;
        // Empty parts are kept, so a doubled or trailing backslash shows up as an empty name and
        // is refused below. Even "[]" yields one part, which makes parts[0] valid.
        while (true) {
            size_t slash = path.find(u'\\', start);
            parts.push_back(
                path.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start));
            if (slash == std::u16string::npos) break;
            start = slash + 1;
        }
        int root = rootIndex(parts[0]);
        if (root < 0)
            return fail(line, "unknown root key \"" + inner.substr(0, inner.find('\\')) +
                                  "\" (expected HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
                                  "HKEY_USERS)");
        // The root does not count as a level: 512 names below it pass, 513 are refused. This is
        // checked before any key is added.
        if (parts.size() - 1 > kMaxKeyDepth)
            return fail(line, "the key lies " + std::to_string(parts.size() - 1) +
                                  " levels below its root; a registry key lies at most " +
                                  std::to_string(kMaxKeyDepth) + " levels deep");
        Key* key = tree_.roots[root].get();
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty()) return fail(line, "empty key name in \"" + inner + "\"");
            // The lookup must come first, because addSubkey would replace a key of the same name
            // along with its contents. It also lets a key line that appears twice add to the same
            // key.
            Key* next = key->findSubkey(parts[i]);
            key = next ? next : key->addSubkey(parts[i]);
        }
        current_ = key;
        return true;
    }

    // Splits a value line into name, '=' and data, then chooses a reader by how the data begins. A
    // name that occurs twice in one key, in whatever case, keeps its first place but takes the
    // later data.
    bool valueLine(int line, const std::string& text) {
        if (!current_) return fail(line, "a value before the first [key] line");
        size_t pos = 0;
        std::u16string name;
        // '@' stands for the default value, whose name is empty. The caller passes only lines that
        // begin with '@' or a quote, so the other branch starts at an opening quote.
        if (text[0] == '@') {
            pos = 1;
        } else {
            std::string raw;
            if (!quoted(text, &pos, &raw)) return fail(line, "the value name has no closing quote");
            if (!toUtf16(raw, &name)) return fail(line, "the value name is not valid UTF-8");
        }
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        if (pos >= text.size() || text[pos] != '=') return fail(line, "expected '=' after the value name");
        std::string data = trim(text.substr(pos + 1));

        if (data.empty()) return fail(line, "the value has no data");
        if (data == "-") return fail(line, "value deletion (=-) has no place in a stored registry");
        if (data[0] == '"') return stringData(line, name, data);
        if (data.compare(0, 6, "dword:") == 0) {
            uint32_t number;
            // The digits must follow the colon directly, since a space is not a hex digit.
            if (!parseHexNumber(data.substr(6), &number))
                return fail(line, "dword: needs 1 to 8 hex digits, found \"" + data.substr(6) + "\"");
            // Stored least significant byte first: dword:00000102 becomes 02 01 00 00.
            current_->setValue(name, REG_DWORD,
                               {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                                static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)});
            return true;
        }
        if (data.compare(0, 3, "hex") == 0) return hexData(line, name, data);
        return fail(line,
                    "unrecognised value data \"" + data + "\" (expected \"text\", dword:, hex: or hex(N):)");
    }

private:
    // A "..." string with \\ and \" escapes starting at text[*pos]; *pos ends
    // after the closing quote.
    static bool quoted(const std::string& text, size_t* pos, std::string* out) {
        size_t i = *pos + 1;
        for (; i < text.size(); ++i) {
            // Only these two pairs are escapes; a backslash before another character stays as it
            // is. Taking the pair together keeps an escaped quote from ending the string.
            if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
                out->push_back(text[++i]);
            } else if (text[i] == '"') {
                *pos = i + 1;
                return true;
            } else {
                out->push_back(text[i]);
            }
        }
        return false;
    }

    bool stringData(int line, const std::u16string& name, const std::string& data) {
        size_t pos = 0;
        std::string raw;
        if (!quoted(data, &pos, &raw)) return fail(line, "the string has no closing quote");
        // The data was trimmed before, so a well-formed string ends exactly at its closing quote.
        if (pos != data.size())
            return fail(line, "text after the closing quote: \"" + data.substr(pos) + "\"");
        std::u16string text;
        if (!toUtf16(raw, &text)) return fail(line, "the string is not valid UTF-8");
        // Strings are held as UTF-16, low byte first, with a two-byte terminator that the file
        // does not spell out: "A" becomes 41 00 00 00, and "" becomes 00 00.
        std::vector<uint8_t> bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        current_->setValue(name, REG_SZ, std::move(bytes));
        return true;
    }

    bool hexData(int line, const std::u16string& name, const std::string& data) {
        DWORD type = REG_BINARY;
        size_t colon;
        if (data.compare(0, 4, "hex:") == 0) {
            colon = 3;
        } else if (data.compare(0, 4, "hex(") == 0) {
            // N is itself hexadecimal, so hex(10) means type 16. In "hex(7):" the parenthesis
            // closes at index 5 and the colon must stand at 6.
            size_t close = data.find(')');
            uint32_t number;
            if (close == std::string::npos || !parseHexNumber(data.substr(4, close - 4), &number))
                return fail(line, "hex(N): needs a hex type number N");
            type = number;
            colon = close + 1;
            if (colon >= data.size() || data[colon] != ':') return fail(line, "expected ':' after hex(N)");
        } else {
            return fail(line, "unrecognised value data \"" + data + "\"");
        }
        std::vector<uint8_t> bytes;
        std::string list = trim(data.substr(colon + 1));
        // An empty list is valid and gives a value with no bytes.
        if (!list.empty()) {
            size_t start = 0;
            while (true) {
                size_t comma = list.find(',', start);
                std::string item =
                    trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                uint32_t byte;
                // Two digits at most keep each item within a byte. An empty item, as after a
                // trailing comma, is refused by parseHexNumber.
                if (item.size() > 2 || !parseHexNumber(item, &byte))
                    return fail(line, "\"" + item + "\" is not a hex byte");
                bytes.push_back(static_cast<uint8_t>(byte));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        current_->setValue(name, type, std::move(bytes));
        return true;
    }

    Tree& tree_;
    ParseError* error_;
    // Null until the first key line, which is how a value that comes too early is noticed. The
    // tree owns the key.
    Key* current_ = nullptr;
};

} // namespace

bool parseRegedit(const std::string& input, Tree& tree, ParseError* error) {
    std::string text = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? input.substr(3) : input;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        std::string line =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        // Lines may end in CR LF or in LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }

    LineParser parser(tree, error);
    bool headerSeen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Counted from 1. A continued value is reported under the line it began on, as the number
        // is taken before the joining moves i on.
        int number = static_cast<int>(i + 1);
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == ';') continue;
        if (!headerSeen) {
            if (line != "REGEDIT4")
                return parser.fail(number, "expected the header REGEDIT4, found \"" + line + "\"");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            if (!parser.keyLine(number, line)) return false;
        } else if (line[0] == '"' || line[0] == '@') {
            // A value may go on over the following lines, each but the last ending in "\".
            while (line.back() == '\\' && i + 1 < lines.size()) {
                line.pop_back();
                line += trim(lines[++i]);
            }
            // Reached with a backslash only when the file ends there, with no line left to join.
            if (line.back() == '\\') line.pop_back();
            if (!parser.valueLine(number, line)) return false;
        } else {
            return parser.fail(number,
                               "expected a [key] line or a \"Name\"=value line, found \"" + line + "\"");
        }
    }
    if (!headerSeen)
        return parser.fail(static_cast<int>(lines.empty() ? 1 : lines.size()),
                           "the file has no REGEDIT4 header");
    return true;
}

} // namespace wce::reg
