// --help's two columns: each form padded to the widest of its table, then
// its help text.
#pragma once
#include <algorithm>
#include <string>

namespace today {

// form(spec) gives the first column; spec.help the second.
template <class Specs, class Form> std::string helpColumns(const Specs& specs, Form form) {
    size_t width = 0;
    for (const auto& spec : specs)
        width = std::max(width, form(spec).size());
    std::string text;
    for (const auto& spec : specs) {
        std::string first = "  " + form(spec);
        first.resize(width + 4, ' ');
        text += first + spec.help + "\n";
    }
    return text;
}

} // namespace today
