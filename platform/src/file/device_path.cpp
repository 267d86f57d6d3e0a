/*
 * Turns a device path into a host path below the device's root. mapDevicePath splits and checks
 * the components first, then resolves them one by one with findEntry, each against the folder
 * found so far.
 */
#include "device_path.h"

#include <winerror.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

#include "core/device_folder.h"
#include "wce/host.h"

namespace wce::file {

namespace {

// Bytes are taken as unsigned so that UTF-8 bytes above 0x7F are not mistaken for control
// characters. The colon rule also refuses drive prefixes such as "C:".
bool validName(const std::string& name) {
    for (unsigned char c : name)
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

// The entry of `folder` that `name` denotes: the exact name if it exists,
// else one that differs only in case, else `name` itself (to be created).
std::string findEntry(const std::string& folder, const std::string& name) {
    struct stat info;
    // The exact name wins where entries differ only in case; otherwise the first match in listing
    // order is taken.
    if (lstat((folder + "/" + name).c_str(), &info) == 0) return name;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return name;
    icu::UnicodeString wanted = icu::UnicodeString::fromUTF8(name);
    std::string match = name;
    while (dirent* entry = readdir(listing)) {
        if (wanted.caseCompare(icu::UnicodeString::fromUTF8(entry->d_name), U_FOLD_CASE_DEFAULT) == 0) {
            match = entry->d_name;
            break;
        }
    }
    closedir(listing);
    return match;
}

} // namespace

// Writes hostPath and isRoot only on success.
DWORD mapDevicePath(LPCWSTR devicePath, std::string* hostPath, bool* isRoot) {
    if (!devicePath) return ERROR_INVALID_PARAMETER;
    std::string path = narrow(devicePath);
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    std::string root = core::fileSystemRoot();
    if (root.empty()) return ERROR_PATH_NOT_FOUND;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find_first_of("\\/", start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        // Empty parts come from leading, doubled or trailing slashes: "\dir\\file" yields just
        // "dir" and "file".
        if (part.empty() || part == ".") continue;
        // Refused even where the path would stay below the root, as in "a\..\b".
        if (part == "..") return ERROR_ACCESS_DENIED;
        if (!validName(part)) return ERROR_INVALID_NAME;
        parts.push_back(part);
    }

    std::string result = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string entry = findEntry(result, parts[i]);
        result += "/" + entry;
        struct stat info;
        // The device has no links; one placed in its folder could point anywhere.
        if (lstat(result.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return ERROR_ACCESS_DENIED;
    }
    *hostPath = result;
    // True for "\." and "//" too, since they leave no parts.
    if (isRoot) *isRoot = parts.empty();
    return ERROR_SUCCESS;
}

} // namespace wce::file
