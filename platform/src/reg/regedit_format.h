// The registry's file: regedit's REGEDIT4 text. Strings are UTF-8 in the
// file; hex(N) bytes are the value's data exactly as the registry functions
// return it (UTF-16LE for the string types), so every value survives a round
// trip unchanged, whatever its type.
#pragma once
#include <string>

#include "registry_tree.h"

namespace wce::reg {

struct ParseError {
    int line = 0;
    std::string what;
};

// Fills `tree` (which should be empty) from the text; false with the line and
// the reason on the first malformed line.
bool parseRegedit(const std::string& text, Tree& tree, ParseError* error);

// The whole tree as a REGEDIT4 file, CRLF line ends. Every key gets its own
// section, so empty keys survive too.
std::string formatRegedit(const Tree& tree);

// Whether a key or value name can be written to the file at all.
bool storableName(const std::u16string& name);

} // namespace wce::reg
