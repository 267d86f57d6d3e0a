// A program's completion for bash, written from its option table: option
// names after "-", folders for a DIR, files for a FILE or PATH, and the
// words the program names for the values of other options.
#pragma once
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/option_spec.h"

namespace cli {

// VALUE_WORDS: for an option, the words its value may be ("--trace", "store").
// Operands complete as files when OPERAND_FILES is set.
inline std::string bashCompletion(const std::string& program, std::span<const OptionSpec> options,
                                  const std::vector<std::pair<std::string, std::string>>& valueWords,
                                  bool operandFiles) {
    std::string function = "_";
    for (char c : program)
        function += c == '-' ? '_' : c;
    std::string names, folders, files;
    for (const OptionSpec& option : options) {
        names += (names.empty() ? "" : " ") + std::string(option.name);
        if (option.shortName) names += " " + std::string(option.shortName);
        const std::string value = option.value;
        if (value == "DIR") folders += (folders.empty() ? "" : "|") + std::string(option.name);
        if (value == "FILE" || value == "PATH")
            files += (files.empty() ? "" : "|") + std::string(option.name);
    }
    std::string text = "# bash completion for " + program + ", written from its option table\n" + function +
                       "() {\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    COMPREPLY=()\n"
                       "    case $prev in\n";
    for (const auto& [option, words] : valueWords)
        text += "    " + option + ") COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\")); return ;;\n";
    if (!folders.empty()) text += "    " + folders + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    if (!files.empty()) text += "    " + files + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    for (const OptionSpec& option : options)
        if (option.takesValue()) text += "    " + std::string(option.name) + ") return ;;\n";
    text += "    esac\n"
            "    if [[ $cur == -* ]]; then\n"
            "        COMPREPLY=($(compgen -W \"" +
            names +
            "\" -- \"$cur\"))\n"
            "        return\n"
            "    fi\n";
    if (operandFiles) text += "    COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    text += "}\ncomplete -o filenames -F " + function + " " + program + "\n";
    return text;
}

} // namespace cli
