#include <mutex>

#include "surface.h"
#include "wce/host.h"

namespace wce::gdi {

namespace {
constexpr int kDefaultWidth = 240;
constexpr int kDefaultHeight = 320;
constexpr int kDefaultDpi = 96;
int dpi = kDefaultDpi;
} // namespace

Surface& screen() {
    static Surface surface = [] {
        Surface s;
        s.allocate(kDefaultWidth, kDefaultHeight, 0xFFFFFF);
        return s;
    }();
    return surface;
}

// The Surface object stays the same, so window DCs already handed out keep
// pointing at the screen.
void resizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) return;
    screen().allocate(width, height, 0xFFFFFF);
}

int screenDpi() { return dpi; }
void setScreenDpi(int value) {
    if (value > 0) dpi = value;
}

} // namespace wce::gdi

namespace wce::host {
void setScreen(int width, int height, int dpi) {
    gdi::resizeScreen(width, height);
    gdi::setScreenDpi(dpi);
}
} // namespace wce::host
