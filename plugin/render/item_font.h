// The item's one typeface: 7-point Tahoma at the device's vertical
// resolution, used by the month titles, the day numbers and the list.
#pragma once
#include <windows.h>

// A description that is all zero except height, face and weight (0 leaves
// the platform's normal weight).
LOGFONTW itemFontDescription(HDC dc, LONG weight);
