// The Windows error a failed host file operation stands for.
#pragma once
#include <windef.h>

#include <string>

namespace wce::file {
// `hostPath` tells a missing file (ERROR_FILE_NOT_FOUND) from a missing
// folder on the way to it (ERROR_PATH_NOT_FOUND).
DWORD windowsError(int error, const std::string& hostPath);
} // namespace wce::file
