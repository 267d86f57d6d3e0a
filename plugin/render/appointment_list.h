// The right-hand block in the list view: today's and tomorrow's appointments
// as 10-pixel lines from the origin to the screen's right edge.
#pragma once
#include <windows.h>

class PaintedItem;

namespace AppointmentList {
constexpr int lineHeight = 10;
// The walk ends once the next line would start below the item.
constexpr int itemBottom = 85;
} // namespace AppointmentList

// Draws the entries of item->outlook from (x, y) in the layout and with the
// filter the settings choose. Regular lines use the font selected in dc, the
// header and the extended layout's subjects a bold one made and released
// here. Raises PlatformError when a text cannot be made; the fonts and the
// pen are released on the way out.
void drawAppointmentList(PaintedItem* item, HDC dc, int x, int y);
