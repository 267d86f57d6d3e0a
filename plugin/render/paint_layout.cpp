#include "paint_layout.h"

#include "appointment_list.h"
#include "month_frame.h"
#include "month_grid.h"
#include "painted_item.h"
#include "settings/item_settings.h"

int32_t screenWidth = -1;

namespace {

// The month frames leave their title fonts selected for what follows; each
// frame hands back the font it made, so that it is released even where
// selecting it, or asking the dc for its font, failed.
struct TitleFonts {
    HDC dc;
    HGDIOBJ original;
    HFONT made[2] = {};
    int count = 0;

    void take(HFONT font) {
        if (font) made[count++] = font;
    }
    ~TitleFonts() {
        SelectObject(dc, original);
        for (int i = 0; i < count; ++i)
            DeleteObject(made[i]);
    }
};

} // namespace

void paintContent(PaintedItem* item, HDC dc) {
    using namespace PaintLayout;
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const DateValue today = DateValue::now();
    DateValue thisMonth;
    thisMonth.setDateTime(today.year(), today.month(), 1, 0, 0, 0);
    const DateValue nextMonth = firstOfFollowingMonth(today, 1);

    const HICON icons[] = {item->todayIcon, item->toggleIcon, item->settingsIcon};
    const int iconTops[] = {todayIconY, toggleIconY, settingsIconY};
    for (int i = 0; i < 3; ++i)
        DrawIconEx(dc, iconX, iconTops[i], icons[i], iconSize, iconSize, 0, nullptr, DI_NORMAL);

    TitleFonts fonts{dc, GetCurrentObject(dc, OBJ_FONT)};
    fonts.take(drawMonthFrame(item, dc, thisMonth, leftBlockX, frameY));
    drawMonthGrid(item, dc, thisMonth, leftBlockX, gridY, item->thisMonthStartDays, item->firstGridDates);

    if (itemSettings.CalendarView != 0) {
        drawAppointmentList(item, dc, rightBlockX, frameY);
    } else {
        fonts.take(drawMonthFrame(item, dc, nextMonth, rightBlockX, frameY));
        drawMonthGrid(item, dc, nextMonth, rightBlockX, gridY, item->nextMonthStartDays,
                      item->secondGridDates);
    }
}
