#include "device_time.h"

namespace today {

std::optional<DeviceTime> parseDeviceTime(const std::string& text, std::string* why) {
    std::optional<DeviceTime> time = cli::parseLocalTime(text, why);
    if (time && time->year < 1601) {
        if (why) *why = "the device's clock starts in 1601";
        return std::nullopt;
    }
    return time;
}

} // namespace today
