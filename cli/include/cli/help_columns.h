// --help's two columns: each form padded to the widest of its table, then
// its help text, wrapped at word ends so that no line passes 80 columns.
#pragma once
#include <algorithm>
#include <span>
#include <string>

#include "cli/option_spec.h"

namespace cli {

constexpr size_t kHelpWidth = 80;

// TEXT wrapped into lines of at most WIDTH - INDENT characters, each after
// the first indented by INDENT spaces; a word longer than a line stays whole.
inline std::string wrapText(const std::string& text, size_t indent, size_t width = kHelpWidth) {
    const size_t room = width > indent + 20 ? width - indent : 20;
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    return out + line;
}

// form(spec) gives the first column; spec.help the second.
template <class Specs, class Form> std::string helpColumns(const Specs& specs, Form form) {
    size_t width = 0;
    for (const auto& spec : specs)
        width = std::max(width, form(spec).size());
    std::string text;
    for (const auto& spec : specs) {
        std::string first = "  " + form(spec);
        first.resize(width + 4, ' ');
        text += first + wrapText(spec.help, width + 4) + "\n";
    }
    return text;
}

// The options of a table in two columns, as --help lists them.
inline std::string optionColumns(std::span<const OptionSpec> options) {
    return helpColumns(options, [](const OptionSpec& option) { return option.form(); });
}

} // namespace cli
