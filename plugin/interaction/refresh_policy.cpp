// The host's refresh query is the item's only clock tick: the first one reads
// the settings and loads the data; later ones reload after more than five
// whole minutes, or at once when the clock went back.
#include "data/appointment_loading.h"
#include "settings/item_settings.h"
#include "shell/calendar_item.h"

namespace {

void reloadAndRepaint(CalendarItem* item) {
    reloadData(item);
    InvalidateRect(item->window, nullptr, TRUE);
    UpdateWindow(item->window);
}

} // namespace

void CalendarItem::onQueryRefreshCache(TODAYLISTITEM*, LRESULT*) {
    DateValue current = DateValue::now();
    if (lastReload == 0.0) {
        readSettings(this);
        lastReload = current.dayNumber;
        reloadAndRepaint(this);
        return;
    }
    if (current.dayNumber < lastReload) {
        lastReload = DateValue::now().dayNumber;
        reloadAndRepaint(this);
        return;
    }
    DateSpan sinceReload = current - DateValue::ofDayNumber(lastReload);
    if (sinceReload.totalMinutes() > 5.0) {
        lastReload = DateValue::now().dayNumber;
        reloadAndRepaint(this);
    }
}
