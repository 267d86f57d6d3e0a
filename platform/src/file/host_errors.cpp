/*
 * Maps the errno of a failed host file call to a Windows error, looking at the disk again only for
 * ENOENT; values without a case of their own become ERROR_GEN_FAILURE.
 */
#include "host_errors.h"

#include <winerror.h>

#include <cerrno>
#include <sys/stat.h>

namespace wce::file {

namespace {
// For "/d/a/b.txt" this looks at "/d/a". A path without a slash counts as having no folder.
bool parentIsFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    struct stat info;
    return stat(path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

DWORD windowsError(int error, const std::string& hostPath) {
    switch (error) {
    case ENOENT:
        return parentIsFolder(hostPath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    // What an open with O_NOFOLLOW gives for a link.
    case ELOOP:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EWOULDBLOCK:
        return ERROR_SHARING_VIOLATION;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace wce::file
