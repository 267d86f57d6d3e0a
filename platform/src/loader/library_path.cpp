/*
 * Builds the ordered list of paths to try for a library, starting in the running program's
 * directory.
 */
#include "library_path.h"

#include <climits>
#include <unistd.h>

namespace wce::loader {

std::string executablePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}

std::vector<std::string> libraryCandidates(const std::string& fileName) {
    if (fileName.find('/') != std::string::npos) return {fileName};
    std::vector<std::string> candidates;
    std::string program = executablePath();
    // For /opt/app/run and libx.so this gives /opt/app/libx.so.
    if (auto slash = program.rfind('/'); slash != std::string::npos)
        candidates.push_back(program.substr(0, slash + 1) + fileName);
    candidates.push_back(fileName);
    return candidates;
}

} // namespace wce::loader
