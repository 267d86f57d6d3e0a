// Icons: a colour image and an AND mask of the same size (mask white =
// leave the destination, black = the colour pixel).
#pragma once
#include <string>

#include "core/handle_table.h"
#include "surface.h"
#include "windef.h"

namespace wce::gdi {

struct IconObject : HandleObject {
    static constexpr HandleKind kKind = HandleKind::Icon;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override {
        return "icon " + std::to_string(image.width) + "x" + std::to_string(image.height);
    }

    Surface image;
    Surface mask;
    bool isIcon = true;
    DWORD hotspotX = 0;
    DWORD hotspotY = 0;
};

// Parses an icon or cursor image as stored in a resource and scales it to
// width x height (0: the image's own size), without fault checks; for the
// resource loader. Release with DestroyIcon; null when the data is unusable.
HICON createIconFromImage(const BYTE* bits, DWORD size, bool isIcon, int width, int height);

} // namespace wce::gdi
