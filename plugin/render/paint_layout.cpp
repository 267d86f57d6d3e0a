#include "paint_layout.h"

#include "appointment_list.h"
#include "month_frame.h"
#include "month_grid.h"
#include "painted_item.h"
#include "settings/item_settings.h"

int32_t screenWidth = -1;

namespace {

// The month frames leave their title fonts selected for what follows; each
// one is found as the font dc holds right after its frame.
struct TitleFonts {
    HDC dc;
    HGDIOBJ original;
    HGDIOBJ made[2] = {};
    int count = 0;

    void takeCurrent() {
        HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
        // A frame whose font could not be made leaves the one before selected.
        if (font && font != original && (count == 0 || font != made[count - 1])) made[count++] = font;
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
    drawMonthFrame(item, dc, thisMonth, leftBlockX, frameY);
    fonts.takeCurrent();
    drawMonthGrid(item, dc, thisMonth, leftBlockX, gridY, item->thisMonthStartDays, item->firstGridDates);

    if (itemSettings.CalendarView != 0) {
        drawAppointmentList(item, dc, rightBlockX, frameY);
    } else {
        drawMonthFrame(item, dc, nextMonth, rightBlockX, frameY);
        fonts.takeCurrent();
        drawMonthGrid(item, dc, nextMonth, rightBlockX, gridY, item->nextMonthStartDays,
                      item->secondGridDates);
    }
}
