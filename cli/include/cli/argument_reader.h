// Reads a command line the way GNU programs read theirs: "--name value" and
// "--name=value" alike, "-h" for "--help", "--" ends the options, and "-"
// alone is an operand (standard input).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "cli/option_spec.h"

namespace cli {

struct ArgumentWord {
    const OptionSpec* option = nullptr; // null for an operand
    std::string value;                  // the option's value, or the operand
};

class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& arguments, std::span<const OptionSpec> options)
        : arguments_(arguments), options_(options) {}

    // The next word into *word; false at the end and on an error, which
    // error() then names.
    bool next(ArgumentWord* word) {
        if (at_ >= arguments_.size()) return false;
        const std::string& argument = arguments_[at_++];
        *word = ArgumentWord{};
        if (optionsEnded_ || argument == "-" || argument.empty() || argument[0] != '-') {
            word->value = argument;
            return true;
        }
        if (argument == "--") {
            optionsEnded_ = true;
            return next(word);
        }
        std::string name = argument;
        const size_t equals = argument.find('=');
        const bool inlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) name = argument.substr(0, equals);
        word->option = findOption(options_, name);
        if (!word->option) return fail("unknown option '" + name + "' (see --help)");
        if (!word->option->takesValue()) {
            if (inlineValue) return fail("option '" + name + "' takes no value");
        } else if (inlineValue) {
            word->value = argument.substr(equals + 1);
        } else if (at_ < arguments_.size()) {
            word->value = arguments_[at_++];
        } else {
            return fail("option '" + name + "' needs a value");
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        at_ = arguments_.size();
        return false;
    }

    const std::vector<std::string>& arguments_;
    std::span<const OptionSpec> options_;
    size_t at_ = 0;
    bool optionsEnded_ = false;
    std::string error_;
};

// What a program says of an operand it has no place for.
inline std::string strayOperand(const std::string& word) {
    return "unexpected argument '" + word + "' (options start with --; see --help)";
}

} // namespace cli
