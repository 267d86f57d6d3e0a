/*
 * Keeps the fixed table of device screens and answers lookups by name, the default screen and the
 * printed list from it. The pointers and references handed out lead into that static table and
 * stay valid for the whole run.
 */
#include "device_profiles.h"

#include <cstdio>

namespace today {

namespace {

using P = ThemePicture;

// The first row is what defaultProfile returns, so keep the default there. The numbers are width,
// height, dpi and title bar height; the 192-dpi rows have a bar of 52 pixels, twice the 26 of the
// 96-dpi rows.
const DeviceProfile kProfiles[] = {
    {"qvga", 240, 320, 96, 26, P::Night, "Pocket PC, QVGA portrait (the default)"},
    {"qvga-landscape", 320, 240, 96, 26, P::Night, "Pocket PC, QVGA landscape"},
    {"square", 240, 240, 96, 26, P::Night, "square QVGA"},
    {"wqvga", 240, 400, 96, 26, P::Dusk, "wide QVGA portrait"},
    {"wqvga-landscape", 400, 240, 96, 26, P::Dusk, "wide QVGA landscape"},
    {"vga", 480, 640, 192, 52, P::Night, "VGA portrait"},
    {"vga-landscape", 640, 480, 192, 52, P::Night, "VGA landscape"},
    {"square-vga", 480, 480, 192, 52, P::Night, "square VGA"},
    {"wvga", 480, 800, 192, 52, P::Dusk, "wide VGA portrait"},
    {"wvga-landscape", 800, 480, 192, 52, P::Dusk, "wide VGA landscape"},
};

const char* pictureName(ThemePicture picture) { return picture == P::Night ? "night" : "dusk"; }

} // namespace

std::span<const DeviceProfile> deviceProfiles() { return kProfiles; }

// The match is exact, including case: "vga" is found, "VGA" gives null.
const DeviceProfile* findProfile(const std::string& name) {
    for (const DeviceProfile& profile : kProfiles)
        if (name == profile.name) return &profile;
    return nullptr;
}

const DeviceProfile& defaultProfile() { return kProfiles[0]; }

std::string profileListText() {
    std::string text = "profile          screen   dpi  title bar  theme  device\n";
    for (const DeviceProfile& p : kProfiles) {
        char line[160];
        // The widths match the heading above, so change both together. A line too long for the
        // buffer would be cut, not overflow it.
        std::snprintf(line, sizeof line, "%-16s %-8s %-4d %-10d %-6s %s\n", p.name,
                      (std::to_string(p.width) + "x" + std::to_string(p.height)).c_str(), p.dpi,
                      p.titleBarHeight, pictureName(p.picture), p.description);
        text += line;
    }
    return text;
}

} // namespace today
