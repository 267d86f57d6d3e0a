// The static part of a month block: the background picture and the month's
// name in the title band.
#pragma once
#include <windows.h>

#include "data/date_value.h"

class PaintedItem;

namespace MonthFrame {
constexpr int width = 101;
// The copy is taller than the 79-row picture; the rows below it are whatever
// the copy yields beyond the source.
constexpr int copyHeight = 85;
} // namespace MonthFrame

// Draws the block of month's month with its top-left corner at (x, y). Leaves
// in dc: a newly created title font selected, the transparent background
// mode, and the month text colour. Returns that font (null if it could not
// be made): the caller puts back the font dc had and deletes this one once
// the paint is done, whether or not selecting it succeeded.
HFONT drawMonthFrame(PaintedItem* item, HDC dc, const DateValue& month, int x, int y);
