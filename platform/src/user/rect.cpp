// Rectangle arithmetic. An empty rectangle has no area: right <= left or bottom <= top.
#include <algorithm>

#include "fault/fault.h"
#include "windows.h"

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    // When WCE_FAULT() is true the call fails before it writes anything, and the other functions
    // here do the same.
    if (WCE_FAULT() || !rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
    if (WCE_FAULT() || !rect) return FALSE;
    *rect = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
    // The failing answer is TRUE here, so a caller takes the rectangle as having nothing in it.
    if (WCE_FAULT()) return TRUE;
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    if (WCE_FAULT() || !rect) return FALSE;
    // The left and top edges are inside, the right and bottom ones outside: {0,0,10,10} holds
    // (9,9) but not (10,9). Rectangles that share an edge therefore share no point.
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (WCE_FAULT() || !rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Both sides move, so the width grows by twice dx: {10,10,20,20} by 2 and 3 gives {8,7,22,23}.
// Negative amounts shrink it.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (WCE_FAULT() || !rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (WCE_FAULT() || !dest || !a || !b) return FALSE;
    // Built in a local before dest is written, so dest may be a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Touching edges do not overlap: {0,0,10,10} and {10,0,20,10} give left = right = 10.
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (WCE_FAULT() || !dest || !a || !b) return FALSE;
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty rectangle must not stretch the result: {0,0,0,0} with {50,50,60,60} stays
    // {50,50,60,60}.
    if (emptyA)
        *dest = *b;
    else if (emptyB)
        *dest = *a;
    else
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL WINAPI CopyRect(LPRECT dest, const RECT* src) {
    if (WCE_FAULT() || !dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (WCE_FAULT() || !a || !b) return FALSE;
    // Compares coordinates, so two empty rectangles at different places are not equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

} // extern "C"
