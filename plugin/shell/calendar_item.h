// The one Today item of the plug-in: the calendar's state and the four
// handlers it overrides.
#pragma once
#include "data/growable_array.h"
#include "data/outlook_session.h"
#include "item_window.h"
#include "resources/resource.h"

class CalendarItem : public ItemWindow {
public:
    CalendarItem(HINSTANCE instance, const WCHAR* className, const WCHAR* windowName);
    ~CalendarItem() override;
    void paintContent(HDC dc) override;
    void onQueryRefreshCache(TODAYLISTITEM* descriptor, LRESULT* reply) override;
    LRESULT onTapUp(WPARAM keys, unsigned x, unsigned y) override;

    OutlookSession outlook;
    double lastReload = 0.0;
    COLORREF monthTextColour = 0;
    COLORREF otherMonthTextColour = 0;
    IntArray thisMonthStartDays;
    IntArray nextMonthStartDays;
    IntArray firstGridDates;
    IntArray secondGridDates;
    HICON todayIcon = nullptr;
    HICON toggleIcon = nullptr;
    HICON settingsIcon = nullptr;
    bool settingsUnavailable = false;

private:
    void releaseToolIcons();
};

namespace ItemColours {
constexpr COLORREF monthText = 0x0076480C;
constexpr COLORREF otherMonthText = 0x00C78634;
} // namespace ItemColours
