// Taps on the item: the day cells of both month blocks and the four icons of
// the left column. The bounds follow the positions the paint draws at.
#pragma once
#include <windows.h>

#include "data/growable_array.h"
#include "settings/settings_owner.h"

// What a tap reaches of the item: its window and module, the day key of every
// cell the last paint drew, and its settings, which take its log lines too.
struct TapTarget {
    HWND window;
    HINSTANCE instance;
    const IntArray& firstGridDates;
    const IntArray& secondGridDates;
    SettingsOwner& settings;
};

// The stylus lifted at item position (x, y).
void handleTapUp(const TapTarget& item, unsigned x, unsigned y);

struct GridHit {
    bool hit = false;
    int block = 0; // 0 the left month, 1 the right block
    int cell = 0;  // column + 7 * row
};

// Day cells of item position (x, y); block and cell mean something only on a hit.
GridHit hitTestGrid(unsigned x, unsigned y);

// Starts a program without waiting for it. True when the shell reports it started.
bool launchCalendar(const WCHAR* file, const WCHAR* parameters);
