// The EXPORTS section of a module-definition (.def) file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wce::tools {

struct DefExport {
    std::string name;     // the exported name ("" with NONAME)
    std::string symbol;   // the function of the module's sources
    uint16_t ordinal = 0; // assigned after the explicit ones when the line has none
};

// Reads "Name", "Name=symbol", "Name @n", "Name @n NONAME" lines below EXPORTS;
// ';' starts a comment. False with a message naming the line on bad input.
bool parseDefFile(const std::string& text, std::vector<DefExport>* exports, std::string* error);

} // namespace wce::tools
