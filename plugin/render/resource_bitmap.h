// Copies one of the library's bitmap resources into a device context. The
// bitmap is loaded for the copy and released right after it.
#pragma once
#include <windows.h>

// Copies width x height pixels from the bitmap's origin to (x, y) with
// SRCCOPY; what lies beyond the bitmap comes out as the platform's copy makes
// it. Failures draw nothing and are not reported.
void copyResourceBitmap(HINSTANCE instance, HDC dc, int resourceId, int x, int y, int width, int height);
