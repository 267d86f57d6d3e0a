// Device paths ("\caltoday.log", "\dir\file", either slash) to host paths
// below the device's file-system root. Nothing may lead out of the root: no
// "..", no links, so a caller can reach only the device's own files.
#pragma once
#include <windef.h>

#include <string>

namespace wce::file {

// ERROR_SUCCESS with the host path, or the error a Windows file call gives:
// ERROR_ACCESS_DENIED for a path that tries to climb out, ERROR_INVALID_NAME
// for characters no Windows file name holds, ERROR_PATH_NOT_FOUND when there
// is no device. Each existing folder or file is found without regard to case,
// as the device's file system does; `isRoot` tells the path named "\" itself.
DWORD mapDevicePath(LPCWSTR devicePath, std::string* hostPath, bool* isRoot = nullptr);

} // namespace wce::file
