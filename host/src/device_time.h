// A local wall-clock time of the device, as the options and the script give it.
#pragma once
#include <optional>
#include <string>

#include "cli/local_time.h"

namespace today {

using DeviceTime = cli::LocalTime;

// YYYY-MM-DDTHH:MM:SS, or YYYY-MM-DD for its midnight, of a date that exists
// and that the device's clock can show; nothing otherwise, and *why then says
// what is wrong.
std::optional<DeviceTime> parseDeviceTime(const std::string& text, std::string* why = nullptr);
// The wall-clock time that many seconds later (earlier when negative).
DeviceTime addSeconds(const DeviceTime& time, long long seconds);
std::string deviceTimeText(const DeviceTime& time); // YYYY-MM-DDTHH:MM:SS

} // namespace today
