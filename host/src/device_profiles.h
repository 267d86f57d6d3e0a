// The screens of the devices a Today item met: size, what the screen reports
// as its dpi, the title bar's height and the theme picture behind the items.
#pragma once
#include <span>
#include <string>

namespace today {

// The pictures the host can draw behind the items.
enum class ThemePicture {
    Night, // the night-blue gradient of the Pocket PC screens
    Dusk,  // the warmer gradient of the wide screens
};

struct DeviceProfile {
    const char* name;
    int width;
    int height;
    int dpi;
    int titleBarHeight;
    ThemePicture picture;
    const char* description;

    // 1 on 96-dpi screens, 2 on 192-dpi ones: how much the theme's pattern grows.
    int scale() const { return dpi >= 192 ? 2 : 1; }
};

std::span<const DeviceProfile> deviceProfiles();
// Null for a name no profile has.
const DeviceProfile* findProfile(const std::string& name);
// The default screen, the first profile.
const DeviceProfile& defaultProfile();
// What --profile list prints: one profile a line.
std::string profileListText();

} // namespace today
