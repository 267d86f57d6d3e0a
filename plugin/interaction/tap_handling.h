// Taps on the item: the day cells of both month blocks and the four icons of
// the left column. The bounds follow the positions the paint draws at.
#pragma once
#include <windows.h>

struct GridHit {
    bool hit = false;
    int block = 0; // 0 the left month, 1 the right block
    int cell = 0;  // column + 7 * row
};

// Day cells of item position (x, y); block and cell mean something only on a hit.
GridHit hitTestGrid(unsigned x, unsigned y);

// Starts a program without waiting for it. True when the shell reports it started.
bool launchCalendar(const WCHAR* file, const WCHAR* parameters);
