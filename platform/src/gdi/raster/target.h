// Where a raster operation may write: a surface, the clip rectangle (surface
// coordinates) and the rectangles covered by windows above.
#pragma once
#include <algorithm>
#include <vector>

#include "../surface.h"

namespace wce::gdi::raster {

struct Target {
    Target(Surface& s, const RECT& clip, const std::vector<RECT>* covered = nullptr)
        : surface(s), excluded(covered) {
        bounds.left = std::max<LONG>(clip.left, 0);
        bounds.top = std::max<LONG>(clip.top, 0);
        bounds.right = std::min<LONG>(clip.right, s.width);
        bounds.bottom = std::min<LONG>(clip.bottom, s.height);
    }
    // The whole surface, nothing excluded.
    explicit Target(Surface& s) : Target(s, RECT{0, 0, s.width, s.height}) {}

    Surface& surface;
    RECT bounds; // clip intersected with the surface
    const std::vector<RECT>* excluded;

    bool visible(int x, int y) const;
    // Calls f(x0, x1) for each visible run [x0, x1) of row y within [from, to).
    template <class F> void spans(int y, int from, int to, F&& f) const;
};

inline bool Target::visible(int x, int y) const {
    if (x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom) return false;
    if (excluded)
        for (const RECT& r : *excluded)
            if (x >= r.left && y >= r.top && x < r.right && y < r.bottom) return false;
    return true;
}

template <class F> void Target::spans(int y, int from, int to, F&& f) const {
    if (y < bounds.top || y >= bounds.bottom) return;
    int x0 = std::max<int>(from, bounds.left);
    int x1 = std::min<int>(to, bounds.right);
    if (x0 >= x1) return;
    if (!excluded || excluded->empty()) {
        f(x0, x1);
        return;
    }
    // Cut the covered intervals of this row out of [x0, x1), left to right.
    std::vector<std::pair<int, int>> holes;
    for (const RECT& r : *excluded)
        if (y >= r.top && y < r.bottom && r.left < x1 && r.right > x0) holes.emplace_back(r.left, r.right);
    std::sort(holes.begin(), holes.end());
    int x = x0;
    for (auto [left, right] : holes) {
        if (left > x) f(x, std::min(left, x1));
        x = std::max(x, right);
        if (x >= x1) return;
    }
    if (x < x1) f(x, x1);
}

} // namespace wce::gdi::raster
