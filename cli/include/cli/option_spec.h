// One option of a program as its --help, its manual page and its argument
// reader see it.
#pragma once
#include <span>
#include <string>

namespace cli {

struct OptionSpec {
    const char* name;  // "--device"
    const char* value; // "DIR"; "" for a flag
    const char* help;
    const char* shortName = nullptr; // "-h" for "--help"

    // "--device DIR", "-h, --help"
    std::string form() const {
        std::string text = shortName ? std::string(shortName) + ", " + name : std::string(name);
        return *value ? text + " " + value : text;
    }
    bool takesValue() const { return *value != '\0'; }
};

// The option called NAME, by its long or its short name.
inline const OptionSpec* findOption(std::span<const OptionSpec> options, const std::string& name) {
    for (const OptionSpec& option : options)
        if (name == option.name || (option.shortName && name == option.shortName)) return &option;
    return nullptr;
}

} // namespace cli
