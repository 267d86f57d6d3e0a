/*
 * Removes from preprocessed resource scripts the lines that came from headers. Each line marker
 * names the file the following lines belong to; lineMarkerFile extracts that name, isHeader judges
 * it by its extension, and the answer holds until the next marker. The markers themselves are
 * dropped.
 */
#include "rc_filter.h"

#include <algorithm>
#include <sstream>

namespace wce::tools {

namespace {
// Taken by value because it is lowercased, so "WINDOWS.H" counts as a header too. A name without a
// dot also counts as one.
bool isHeader(std::string file) {
    if (file.empty() || file[0] == '<') return true; // <built-in>, <command-line>
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return true;
    std::string extension = file.substr(dot);
    return extension == ".h" || extension == ".hh" || extension == ".hpp" || extension == ".hxx" ||
           extension == ".rh" || extension == ".inl";
}

// "# 12 \"file\" 1 3" -> file; false when the line is no line marker.
bool lineMarkerFile(const std::string& line, std::string* file) {
    size_t i = 0;
    if (line.empty() || line[0] != '#') return false;
    ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (line.compare(i, 4, "line") == 0) i += 4;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    auto open = line.find('"', i);
    if (open == std::string::npos) return false;
    std::string name;
    for (size_t j = open + 1; j < line.size() && line[j] != '"'; ++j) {
        // Inside the quotes a backslash escapes the next character, so a doubled one becomes a
        // single one.
        if (line[j] == '\\' && j + 1 < line.size()) ++j;
        name += line[j];
    }
    *file = name;
    return true;
}
} // namespace

std::string filterPreprocessedScript(const std::string& preprocessed) {
    std::istringstream in(preprocessed);
    std::ostringstream out;
    std::string line;
    std::string file;
    // Lines ahead of the first marker are kept.
    bool keep = true;
    while (std::getline(in, line)) {
        if (lineMarkerFile(line, &file)) {
            keep = !isHeader(file);
            continue;
        }
        // #pragma code_page and similar stay; the preprocessor removed the rest.
        if (keep) out << line << "\n";
    }
    return out.str();
}

} // namespace wce::tools
