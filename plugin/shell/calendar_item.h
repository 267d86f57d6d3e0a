// The one Today item of the plug-in: the calendar's state and the four
// handlers it overrides. It composes the parts: the data the reload fills,
// what the paint reads and records, the settings flag, and the log lines all
// of them write, which it passes on to the process's log.
#pragma once
#include "data/growable_array.h"
#include "data/outlook_session.h"
#include "item_window.h"
#include "render/painted_item.h"
#include "resources/resource.h"
#include "settings/settings_owner.h"

class CalendarItem : public ItemWindow, public PaintedItem, public SettingsOwner {
public:
    CalendarItem(HINSTANCE instance, const WCHAR* className, const WCHAR* windowName);
    ~CalendarItem() override;
    void paintContent(HDC dc) override;
    void onQueryRefreshCache(TODAYLISTITEM* descriptor, LRESULT* reply) override;
    LRESULT onTapUp(WPARAM keys, unsigned x, unsigned y) override;

    HINSTANCE resourceModule() const override { return instance; }
    void writeLine(const WCHAR* label) override;
    void writeLine(const WCHAR* label, int number) override;

    double lastReload = 0.0;

private:
    void releaseToolIcons();
    void reloadAndRepaint();
};

namespace ItemColours {
constexpr COLORREF monthText = 0x0076480C;
constexpr COLORREF otherMonthText = 0x00C78634;
} // namespace ItemColours
