// What the drawing entry points share: a DC's raster target, its brush as a
// pixel, logical to surface coordinates.
#pragma once
#include "dc.h"
#include "objects.h"
#include "raster/raster.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::gdi {

// The DC behind a handle when it has a surface to draw on; a DC without one
// is as good as no DC to a drawing call.
inline DcObject* drawableDc(HDC dc) {
    DcObject* object = dcFromHandle(dc);
    if (!object || !object->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

inline raster::Target targetOf(DcObject& dc) { return raster::Target(*dc.surface, dc.clip, &dc.excluded); }

inline RECT toSurface(const DcObject& dc, int left, int top, int right, int bottom) {
    return RECT{left + dc.origin.x, top + dc.origin.y, right + dc.origin.x, bottom + dc.origin.y};
}

// A DC ready to draw: its foreign-layout DIB pulled in, committed again when
// the scope ends.
class Drawing {
public:
    explicit Drawing(DcObject* dc) : dc_(dc) { prepareSurface(dc_); }
    ~Drawing() { commitSurface(dc_); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    DcObject* dc_;
};

// A brush handle, or a system colour index + 1 as window classes pass it.
const BrushObject* brushFromHandle(HBRUSH brush);

} // namespace wce::gdi
