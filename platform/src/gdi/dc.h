// Device-context state shared by the GDI areas (objects, raster, text).
#pragma once
#include <vector>

#include "core/handle_table.h"
#include "surface.h"
#include "wingdi.h"
#include "winuser.h"

namespace wce::gdi {

struct BitmapObject;

// What SaveDC keeps and RestoreDC puts back.
struct DcState {
    HBITMAP bitmap = nullptr; // memory DCs: the selected bitmap
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT penPosition{0, 0};
};

struct DcObject : HandleObject, DcState {
    static constexpr HandleKind kKind = HandleKind::Dc;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override { return memory ? "memory dc" : "window dc"; }

    bool memory = false; // a memory DC draws into its selected bitmap
    Surface* surface = nullptr;
    // The selected bitmap when it is a DIB section whose bits are kept apart
    // from its surface (see prepareSurface); null for every other bitmap. A
    // selected bitmap is not deleted before its selection ends.
    BitmapObject* converted = nullptr;
    HWND window = nullptr;      // window DCs: the window they belong to
    POINT origin{0, 0};         // where logical (0, 0) lands on the surface
    RECT clip{0, 0, 0, 0};      // surface coordinates; drawing outside is dropped
    std::vector<RECT> excluded; // surface rectangles covered by windows above

    int dashPhase = 0;          // where the cosmetic dash pattern stands
    std::vector<DcState> saved; // SaveDC's stack

    // Surface coordinates that drawing may touch.
    bool visible(int sx, int sy) const {
        if (!surface || sx < clip.left || sy < clip.top || sx >= clip.right || sy >= clip.bottom)
            return false;
        if (!surface->contains(sx, sy)) return false;
        for (const RECT& r : excluded)
            if (sx >= r.left && sy >= r.top && sx < r.right && sy < r.bottom) return false;
        return true;
    }
};

// For the window manager: a DC on the screen whose logical origin is at
// (originX, originY) of the screen, clipped to clipOnScreen minus excluded.
HDC createWindowDc(HWND window, POINT origin, const RECT& clipOnScreen, const std::vector<RECT>& excluded);
// Releases a DC made by createWindowDc, putting back the stock objects.
bool releaseWindowDc(HDC dc);

inline DcObject* dcFromHandle(HDC dc) { return HandleTable::instance().get<DcObject>(dc); }

// A memory DC whose bitmap is a DIB section in a layout other than top-down
// 32 bpp keeps the caller's bits apart from its surface: call
// prepareSurface before reading or drawing, and commitSurface after drawing.
// Both do nothing for every other DC.
void prepareSurface(DcObject* dc);
void commitSurface(DcObject* dc);

} // namespace wce::gdi
