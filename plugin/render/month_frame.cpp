/*
 * Copies the background picture first and writes the localised month name over it, so the order of
 * the two matters.
 */
#include "month_frame.h"

#include "item_font.h"
#include "painted_item.h"
#include "resource_bitmap.h"
#include "resources/resource.h"

HFONT drawMonthFrame(PaintedItem* item, HDC dc, const DateValue& month, int x, int y) {
    copyResourceBitmap(item->resourceModule(), dc, IDB_MONTH, x, y, MonthFrame::width,
                       MonthFrame::copyHeight);

    LOGFONTW description = itemFontDescription(dc, 0);
    HFONT font = CreateFontIndirectW(&description);
    // The font replaced here is not kept, so the caller must have saved it beforehand.
    SelectObject(dc, font);

    WCHAR name[50] = {};
    // A month that cannot be read (-1) would name some other locale text.
    int m = month.month();
    // The name constants are consecutive: month 3 reads LOCALE_SMONTHNAME1 + 2. On failure name
    // stays empty and no title appears.
    if (m >= 1 && m <= 12) GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + m - 1, name, 50);

    RECT title = {x + 3, y + 1, x + MonthFrame::width, y + 14};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, item->monthTextColour);
    DrawTextW(dc, name, lstrlenW(name), &title, 0);
    return font;
}
