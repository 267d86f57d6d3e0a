// Paint is a state of each window, not a queued message: invalidation marks
// an update region and WM_PAINT is made from it when the queue is empty.
#pragma once
#include "window.h"

namespace wce::user {

// Adds rect (client coordinates; null = the whole client area) to the
// window's update region, and to its children's unless it clips them. An
// uncovered area reaches the children of a clipping window too: every window
// under it must draw it again.
void invalidate(WindowObject& w, const RECT* rect, bool erase, bool withChildren = true,
                bool uncovered = false);
// Invalidates, with erasing, what a screen rectangle uncovers in every shown
// window below `above` (null: every top-level window).
void exposeScreenRect(const RECT& screenRect, HWND above);
// The first window in paint order (parents before children) that needs
// painting, within `filter` when it is not null.
HWND windowNeedingPaint(HWND filter);
// Sends WM_NCPAINT/WM_ERASEBKGND at once, as showing a window does.
void eraseNow(WindowObject& w);
// Wakes a GetMessageW that waits: there may be something to paint now.
void wakeMessageLoop();
// Draws the caption and border of a window that has them.
void paintFrame(WindowObject& w);

} // namespace wce::user
