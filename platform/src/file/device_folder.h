// Where the device lives on this machine. Set by the host through setDevice.
#pragma once
#include <string>

namespace wce::file {
// The host folder that is the device's "\"; empty while no device is set.
std::string fileSystemRoot();
} // namespace wce::file
