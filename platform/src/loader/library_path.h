// Where LoadLibraryW looks for a library.
#pragma once
#include <string>
#include <vector>

namespace wce::loader {

// A plain file name is tried beside the running program first, then as given
// (the dynamic linker's search); a path, absolute or relative to the working
// directory, only as given.
std::vector<std::string> libraryCandidates(const std::string& fileName);

// The running program's own file.
std::string executablePath();

} // namespace wce::loader
