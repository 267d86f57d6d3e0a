// Pieces of a manual page (man(7) roff) written from a program's own tables,
// so the page cannot drift from what the program accepts.
#pragma once
#include <span>
#include <string>

#include "cli/option_spec.h"

namespace cli {

// Text as roff reads it: backslashes doubled, minus signs as \-, and a
// line that would start with a control character guarded.
inline std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// One tagged paragraph: TAG in bold, then TEXT.
inline std::string manualEntry(const std::string& tag, const std::string& text) {
    return ".TP\n.B " + roff(tag) + "\n" + roff(text) + "\n";
}

// The OPTIONS section's entries, one for each option of the table.
inline std::string manualOptions(std::span<const OptionSpec> options) {
    std::string text;
    for (const OptionSpec& option : options)
        text += manualEntry(option.form(), option.help);
    return text;
}

} // namespace cli
