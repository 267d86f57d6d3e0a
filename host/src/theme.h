// The Today screen's look: the background picture behind the items, the
// title bar, and the text colour the host hands its items.
#pragma once
#include <cstdint>
#include <optional>

#include "device_profiles.h"
#include "windows.h"

namespace today {

class Theme {
public:
    Theme() = default;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;
    ~Theme();

    // The background for a screen of this size: one of the host's pictures,
    // its pattern grown by scale, or a plain 0xRRGGBB colour. A second call
    // replaces the first (the screen turned). False when the platform cannot
    // give the bitmap.
    bool create(int width, int height, std::optional<uint32_t> plainColour,
                ThemePicture picture = ThemePicture::Night, int scale = 1);
    // The same look for a screen of another size (the screen turned).
    bool resize(int width, int height) { return create(width, height, plainColour_, picture_, scale_); }

    // A memory DC holding the whole screen's background, in screen coordinates.
    HDC background() const { return dc_; }
    // White on the dark picture; on a plain colour, black or white by its luminance.
    COLORREF textColour() const { return textColour_; }
    COLORREF titleBarColour() const { return RGB(8, 36, 107); }

    // The title bar, "Start" on the left and the device clock's time on the right.
    void paintTitleBar(HDC dc, int width, int height) const;

    // Gives the picture back; create makes a new one.
    void release();

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    COLORREF textColour_ = RGB(255, 255, 255);
    std::optional<uint32_t> plainColour_;
    ThemePicture picture_ = ThemePicture::Night;
    int scale_ = 1;
};

} // namespace today
