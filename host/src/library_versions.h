// The versions of the libraries that do the real work under the platform and
// the store, as found at run time where the library can tell.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace today {

// (name, version) pairs: libical, ICU, FreeType, libpng.
std::vector<std::pair<std::string, std::string>> libraryVersions();

} // namespace today
