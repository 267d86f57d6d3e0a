/*
 * Fills a month block with numbered day cells, row by row: the tail of the previous month, then
 * the block's own month, then the start of the next until the grid is full. Each cell also appends
 * its day key to cellDates in drawing order, which lets a tap find its day by cell index. Bitmaps
 * behind the numbers mark today and the days on which appointments start.
 */
#include "month_grid.h"

#include <tchar.h>

#include "painted_item.h"
#include "resource_bitmap.h"
#include "resources/resource.h"
#include "settings/item_settings.h"

namespace {

constexpr int markWidth = 13, markHeight = 10;
// Drawn at (+1, -1) from the cell's origin, the today marker reaches one pixel beyond the
// frequency mark at (+2, 0) on every side.
constexpr int todayWidth = 15, todayHeight = 12;

int todayMarkerFor(int frequencyClass) {
    switch (frequencyClass) {
    case 1:
        return IDB_TODAY_LOW;
    case 2:
        return IDB_TODAY_MID;
    case 3:
        return IDB_TODAY_HIGH;
    }
    return IDB_TODAY_NONE;
}

int frequencyMarkFor(int frequencyClass) {
    switch (frequencyClass) {
    case 2:
        return IDB_MARK_MID;
    case 3:
        return IDB_MARK_HIGH;
    }
    // Class 1 and anything unlisted; the caller has already filtered out -1, a day without starts.
    return IDB_MARK_LOW;
}

// The day's class, -1 when no start falls on it. A day that cannot be read
// (-1) must not match the -1 entries of starts that could not be converted.
int classOfDay(const IntArray& startDays, int day) { return day < 1 ? -1 : dayClass(startDays, day); }

struct Cell {
    int x, y; // the cell's origin
};

Cell cellAt(int x, int y, int index) {
    return {x + MonthGrid::pitchX * (index % MonthGrid::columns),
            y + MonthGrid::pitchY * (index / MonthGrid::columns)};
}

void drawDayNumber(HDC dc, Cell cell, const WCHAR* text) {
    RECT area = {cell.x + 4, cell.y, cell.x + 15, cell.y + 10};
    DrawTextW(dc, text, lstrlenW(text), &area, DT_SINGLELINE | DT_VCENTER);
}

} // namespace

void drawMonthGrid(PaintedItem* item, HDC dc, const DateValue& firstDay, int x, int y,
                   const IntArray& startDays, IntArray& cellDates) {
    const DateValue today = DateValue::now();
    WCHAR setting[256] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, setting, 256);
    const int firstWeekday = int(_wtol(setting));
    const int blockMonth = firstDay.month();

    // 1-based column of the 1st; the k - 1 cells before it are the previous month's.
    int k = firstDay.dayOfWeek() - firstWeekday - 1;
    // The locale counts Monday as 0 and dayOfWeek counts Sunday as 1; after this step k is 1 to 7
    // for settings 0 to 6. A Tuesday 1st (3) gives 3 - 0 - 1 = 2 in a Monday-first week; with
    // Sunday first (6) it gives -4, then 3.
    if (k <= 0) k += 7;

    // Emptied first so that entry n belongs to cell n of this paint.
    cellDates.empty();
    WCHAR number[16];
    int index = 0;
    DateValue d = firstDay - DateSpan::ofDays(k - 1);
    // A first-weekday setting outside 0-6 must not push cells past the grid.
    for (; index < k - 1 && index < MonthGrid::cells; ++index) {
        SetTextColor(dc, item->otherMonthTextColour);
        swprintf(number, TEXT("%d"), d.day());
        cellDates.append(d.dayKey());
        drawDayNumber(dc, cellAt(x, y, index), number);
        d += DateSpan::ofDays(1.0);
    }

    d = firstDay;
    for (; index < MonthGrid::cells; ++index) {
        const Cell cell = cellAt(x, y, index);
        const bool isToday = d.wholeDays() == today.wholeDays();
        const bool inBlockMonth = d.month() == blockMonth;
        const int day = d.day();
        // The bitmap goes down before the number, or it would cover the digits.
        if (isToday) {
            copyResourceBitmap(item->resourceModule(), dc, todayMarkerFor(classOfDay(startDays, day)),
                               cell.x + 1, cell.y - 1, todayWidth, todayHeight);
        } else if (inBlockMonth) {
            const int frequencyClass = classOfDay(startDays, day);
            if (frequencyClass != -1)
                copyResourceBitmap(item->resourceModule(), dc, frequencyMarkFor(frequencyClass), cell.x + 2,
                                   cell.y, markWidth, markHeight);
        }
        swprintf(number, TEXT("%d"), day);
        cellDates.append(d.dayKey());
        SetTextColor(dc, inBlockMonth ? item->monthTextColour : item->otherMonthTextColour);
        drawDayNumber(dc, cell, number);
        d += DateSpan::ofDays(1.0);
    }
}
