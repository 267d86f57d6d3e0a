// The 42 cells of a month block: day numbers, frequency marks, today's
// marker, and the record of each cell's date for the tap handling.
#pragma once
#include <windows.h>

#include "data/date_value.h"
#include "data/growable_array.h"

class PaintedItem;

namespace MonthGrid {
constexpr int columns = 7;
constexpr int rows = 6;
constexpr int cells = columns * rows;
constexpr int pitchX = 14;
constexpr int pitchY = 11;
} // namespace MonthGrid

// Draws the grid of firstDay's month (firstDay: 00:00 on its 1st) with its
// origin at (x, y), in the font selected in dc. startDays is read only;
// cellDates is emptied and refilled with the day key of every cell, row by
// row (an append that finds no memory is dropped). Leaves the text colour of
// the last cell, which is always a day of the following month.
void drawMonthGrid(PaintedItem* item, HDC dc, const DateValue& firstDay, int x, int y,
                   const IntArray& startDays, IntArray& cellDates);
