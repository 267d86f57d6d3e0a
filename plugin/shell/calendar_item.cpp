#include "calendar_item.h"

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
    // The members go next in reverse order of declaration: the four cell and
    // start-day lists, then the Outlook session (log off, release, entries).
}

void CalendarItem::releaseToolIcons() {
    for (HICON* icon : {&todayIcon, &toggleIcon, &settingsIcon}) {
        if (*icon) DestroyIcon(*icon);
        *icon = nullptr;
    }
}

void CalendarItem::paintContent(HDC dc) { ::paintContent(this, dc); }
