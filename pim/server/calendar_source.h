// Where the device keeps its calendar: the registry value of store_registry.h,
// a host path to one .ics file or a folder of them.
#pragma once
#include <optional>
#include <string>

namespace pim {

// The path as UTF-8; nothing when the value is absent or not a string.
std::optional<std::string> calendarSource();

} // namespace pim
