#include "calendar_item.h"

#include "data/appointment_loading.h"
#include "diagnostics/diagnostic_log.h"
#include "interaction/refresh_policy.h"
#include "interaction/tap_handling.h"
#include "plugin_state.h"
#include "render/paint_layout.h"
#include "settings/item_settings.h"

CalendarItem::CalendarItem(HINSTANCE instance, const WCHAR* className, const WCHAR* windowName)
    : ItemWindow(instance, className, windowName) {
    todayIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TODAY));
    toggleIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TOGGLE));
    settingsIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETTINGS));
    monthTextColour = ItemColours::monthText;
    lastReload = 0.0;
    otherMonthTextColour = ItemColours::otherMonthText;
    settingsUnavailable = false;
    // A constructor that ends in an exception runs no destructor of its own:
    // the icons it loaded are released here before the exception goes on.
    try {
        ensureSettingsKey(this);
    } catch (...) {
        releaseToolIcons();
        throw;
    }
}

CalendarItem::~CalendarItem() {
    releaseToolIcons();
    // The logo belongs to the base part; cleared here so it is released once.
    if (logoIcon) DestroyIcon(logoIcon);
    logoIcon = nullptr;
    // The parts go next in reverse order: the cell lists, then the start-day
    // lists and the Outlook session (log off, release, entries).
}

void CalendarItem::releaseToolIcons() {
    for (HICON* icon : {&todayIcon, &toggleIcon, &settingsIcon}) {
        if (*icon) DestroyIcon(*icon);
        *icon = nullptr;
    }
}

void CalendarItem::paintContent(HDC dc) { ::paintContent(this, dc); }

void CalendarItem::writeLine(const WCHAR* label) { ::writeLine(pluginState.log, label); }

void CalendarItem::writeLine(const WCHAR* label, int number) { ::writeLine(pluginState.log, label, number); }

void CalendarItem::reloadAndRepaint() {
    reloadData(this);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void CalendarItem::onQueryRefreshCache(TODAYLISTITEM*, LRESULT*) {
    DateValue current = DateValue::now();
    switch (refreshStep(lastReload, current)) {
    case RefreshStep::firstLoad:
        readSettings(this);
        lastReload = current.dayNumber;
        reloadAndRepaint();
        break;
    case RefreshStep::reload:
        lastReload = DateValue::now().dayNumber;
        reloadAndRepaint();
        break;
    case RefreshStep::none:
        break;
    }
}

LRESULT CalendarItem::onTapUp(WPARAM, unsigned x, unsigned y) {
    handleTapUp({window, instance, firstGridDates, secondGridDates, *this}, x, y);
    return 0;
}
