// The content paint of the calendar item: the tool icons, the current month
// on the left, and the next month or the appointment list on the right, at
// the fixed positions the tap handling tests against.
#pragma once
#include <stdint.h>

#include <windows.h>

class PaintedItem;

// Width of the screen as measured at the start of the latest content paint;
// -1 before the first. The appointment list ends its lines there.
extern int32_t screenWidth;

namespace PaintLayout {
constexpr int iconX = 1, iconSize = 16;
constexpr int todayIconY = 20, toggleIconY = 40, settingsIconY = 60;
constexpr int leftBlockX = 25, rightBlockX = 135;
constexpr int frameY = 2, gridY = 14;
} // namespace PaintLayout

// Paints everything but the logo into dc. Leaves dc's font as it found it
// and every font it made released.
void paintContent(PaintedItem* item, HDC dc);
