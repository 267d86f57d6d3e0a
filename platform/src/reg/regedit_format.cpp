/*
 * Turns the registry tree into REGEDIT4 text. formatRegedit walks each root depth first, writing a
 * section per key and a line per value, with the form of each line chosen by the value's type and
 * bytes. Strings and numbers get a readable form only when their bytes fit it exactly, and
 * everything else becomes a hex list. storableName lets callers refuse names the text could not
 * carry.
 */
#include <unicode/ustring.h>
#include <winreg.h>

#include "regedit_format.h"

namespace wce::reg {

namespace {

const char* const kNewline = "\r\n";

std::string toUtf8(const std::u16string& text) {
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first call only measures. It leaves an overflow status behind, which must be reset or
    // the second call would do nothing.
    u_strToUTF8WithSub(nullptr, 0, &length, reinterpret_cast<const UChar*>(text.data()),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(static_cast<size_t>(length));
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, reinterpret_cast<const UChar*>(text.data()),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return out;
}

std::string quote(const std::u16string& text) {
    std::string out = "\"";
    // Escaping byte by byte works because UTF-8 never uses the codes of a backslash or quote
    // inside a longer character.
    for (char c : toUtf8(text)) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

bool wellFormedUtf16(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A high surrogate must be followed at once by a low one, and the pair is skipped
        // together; a low one met alone is an error.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// A REG_SZ is written as "text" only when reading that back gives the very
// same bytes: one terminator at the end, none inside, nothing a line cannot hold.
bool plainString(const std::vector<uint8_t>& data, std::u16string* text) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    text->clear();
    // Stops before the last pair, which must be the terminator. Bytes 41 00 00 00 give "A", while
    // 41 00 alone fails and is written as hex(1).
    for (size_t i = 0; i + 2 < data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0 || c == u'\r' || c == u'\n') return false;
        text->push_back(c);
    }
    return data[data.size() - 2] == 0 && data.back() == 0 && wellFormedUtf16(*text);
}

std::string hexList(std::string line, const std::vector<uint8_t>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            // Tested after the comma, so a line breaks only between bytes. A continuation line
            // starts with two spaces and takes 25 bytes: 2 + 25 * 3 = 77.
            line += ',';
            // Wrapped as regedit does, so long values stay readable.
            if (line.size() > 76) {
                out += line + "\\" + kNewline;
                line = "  ";
            }
        }
        line += kDigits[data[i] >> 4];
        line += kDigits[data[i] & 15];
    }
    return out + line;
}

void writeValue(std::string& out, const Value& value) {
    std::string line = value.name.empty() ? "@=" : quote(value.name) + "=";
    std::u16string text;
    if (value.type == REG_SZ && plainString(value.data, &text)) {
        out += line + quote(text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char digits[16];
        // The bytes are little-endian: 01 02 00 00 becomes dword:00000201. A REG_DWORD of any
        // other length is written as hex(4).
        uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                          (static_cast<uint32_t>(value.data[3]) << 24);
        snprintf(digits, sizeof digits, "dword:%08x", number);
        out += line + digits;
    } else if (value.type == REG_BINARY) {
        out += hexList(line + "hex:", value.data);
    } else {
        char prefix[24];
        snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
        out += hexList(line + prefix, value.data);
    }
    out += kNewline;
}

void writeSection(std::string& out, const Key& key, const std::string& path) {
    out += "[" + path + "]" + kNewline;
    for (const Value& value : key.values)
        writeValue(out, value);
    out += kNewline;
}

// Every key below a root in the order RegEnumKeyExW gives them, each before
// its subkeys. A stack of its own, not the call stack: the depth is the file's.
void writeTree(std::string& out, const Key& root) {
    struct Level {
        const Key* key;
        std::map<std::u16string, std::shared_ptr<Key>>::const_iterator next;
        size_t pathLength;
    };
    std::string path = toUtf8(root.name);
    // A root gets a section only when it has values of its own.
    if (!root.values.empty()) writeSection(out, root, path);
    std::vector<Level> stack{{&root, root.subkeys.begin(), path.size()}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.key->subkeys.end()) {
            stack.pop_back();
            continue;
        }
        // The iterator is advanced before the push below, which may move the stack and invalidate
        // level. key refers into the tree, so it stays valid.
        const Key& key = *(level.next++)->second;
        // Cuts the path back to the parent's, dropping whatever an earlier sibling's subtree
        // appended.
        path.resize(level.pathLength);
        path += "\\" + toUtf8(key.name);
        writeSection(out, key, path);
        stack.push_back({&key, key.subkeys.begin(), path.size()});
    }
}

} // namespace

std::string formatRegedit(const Tree& tree) {
    std::string out = std::string("REGEDIT4") + kNewline + kNewline;
    for (const auto& root : tree.roots)
        writeTree(out, *root);
    return out;
}

// A line break would split the line holding the name, and an unpaired surrogate would be replaced
// on writing and read back as a different name.
bool storableName(const std::u16string& name) {
    return name.find(u'\r') == std::u16string::npos && name.find(u'\n') == std::u16string::npos &&
           wellFormedUtf16(name);
}

} // namespace wce::reg
