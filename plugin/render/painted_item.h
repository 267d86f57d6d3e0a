// What the paint reads and records of the item: the months' start days and
// the appointment list (the item's data), the text colours and tool icons,
// and the day key of every cell drawn, which the taps look up. The item owns
// the icons; the paint only draws them.
#pragma once
#include <windows.h>

#include "data/calendar_data.h"

class PaintedItem : public CalendarData {
public:
    // The module whose resources hold the pictures.
    virtual HINSTANCE resourceModule() const = 0;

    COLORREF monthTextColour = 0;
    COLORREF otherMonthTextColour = 0;
    IntArray firstGridDates;
    IntArray secondGridDates;
    HICON todayIcon = nullptr;
    HICON toggleIcon = nullptr;
    HICON settingsIcon = nullptr;

protected:
    ~PaintedItem() = default;
};
