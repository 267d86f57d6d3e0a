// A local wall-clock time of the device, as the options and the script give it.
#pragma once
#include <optional>
#include <string>

namespace today {

struct DeviceTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// YYYY-MM-DDTHH:MM:SS with a real calendar date; nothing when the text is not one.
std::optional<DeviceTime> parseDeviceTime(const std::string& text);
// The wall-clock time that many seconds later (earlier when negative).
DeviceTime addSeconds(const DeviceTime& time, long long seconds);
std::string deviceTimeText(const DeviceTime& time); // YYYY-MM-DDTHH:MM:SS

} // namespace today
