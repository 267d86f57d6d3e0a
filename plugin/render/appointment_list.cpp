/*
 * Draws the loaded appointments as text lines, moving top down by one line height after each line
 * drawn. Entries come in list order, today's before tomorrow's, and the first one not marked as
 * today brings in the header. The settings are read per entry: one decides whether started
 * appointments are left out, another whether an entry takes one line or a bold subject with a line
 * of times below. Small owner classes hold the bold font and its selection, so an exception from
 * building a text leaves dc with its former font.
 */
#include "appointment_list.h"

#include <cmath>
#include <string>

#include "data/platform_error.h"
#include "item_font.h"
#include "paint_layout.h"
#include "painted_item.h"
#include "settings/item_settings.h"

namespace {

using Text = std::basic_string<WCHAR>;

// The list colour: COLOR_HIGHLIGHTTEXT asked for with the system-colour
// index flag.
constexpr int listColourIndex = 0x40000000 | COLOR_HIGHLIGHTTEXT;

// Subjects are the user's own text: an '&' in them is drawn, not taken as a
// mnemonic prefix.
constexpr UINT lineFormat = DT_SINGLELINE | DT_NOPREFIX;

class BoldFont {
public:
    explicit BoldFont(HDC dc) {
        LOGFONTW description = itemFontDescription(dc, FW_BOLD);
        font_ = CreateFontIndirectW(&description);
    }
    BoldFont(const BoldFont&) = delete;
    BoldFont& operator=(const BoldFont&) = delete;
    // The FontForLine scopes lie inside this object's lifetime, so the font is no longer selected
    // in dc when it is deleted.
    ~BoldFont() { DeleteObject(font_); }
    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// Selects a font for one line and puts the previous one back, also when the
// line's text raises.
class FontForLine {
public:
    // If font is null, SelectObject fails and returns null: the line is drawn in the font already
    // selected, and the destructor has nothing to put back.
    FontForLine(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
    FontForLine(const FontForLine&) = delete;
    FontForLine& operator=(const FontForLine&) = delete;
    ~FontForLine() {
        if (previous_) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

void drawLine(HDC dc, const WCHAR* text, int length, int x, int top) {
    RECT line = {x, top, screenWidth, top + AppointmentList::lineHeight};
    DrawTextW(dc, text, length, &line, lineFormat);
}

void drawLine(HDC dc, const Text& text, int x, int top) {
    drawLine(dc, text.c_str(), int(text.size()), x, top);
}

void drawSeparator(HDC dc, COLORREF colour, int x, int top) {
    HPEN pen = CreatePen(PS_DASH, 0, colour);
    // Deselected again before DeleteObject, because a pen still selected in a device context must
    // not be deleted.
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, screenWidth, top);
    if (previous) SelectObject(dc, previous);
    DeleteObject(pen);
}

Text timeText(const DateValue& value) { return value.timeText().c_str(); }

// Today's timed appointments that have started by now, to the second.
bool hiddenByFilter(const AppointmentEntry& entry, const DateValue& now) {
    if (itemSettings.Upcoming == 0 || entry.isToday == 0 || entry.allDay != 0) return false;
    // Positive once the start has passed. The half second is added away from zero so that trunc
    // rounds to the nearest second: a start 0.4 s ahead becomes -0.9, truncates to zero and counts
    // as started, while one 0.6 s ahead becomes -1.1, truncates to -1 and stays visible.
    double span = (now - entry.start).days;
    span += span >= 0 ? DateConstants::halfSecond : -DateConstants::halfSecond;
    return std::trunc(span * 86400.0) >= 0;
}

} // namespace

void drawAppointmentList(PaintedItem* item, HDC dc, int x, int y) {
    static const WCHAR tomorrow[] = TEXT("Tomorrow");
    const DateValue now = DateValue::now();
    const COLORREF listColour = GetSysColor(listColourIndex);
    BoldFont bold(dc);
    bool headerShown = false;
    int top = y;
    const GrowableArray<AppointmentEntry>& entries = item->outlook.appointments;
    for (uint32_t i = 0; i < entries.count; ++i) {
        const AppointmentEntry& entry = entries[i];
        // Entries with isToday 0 are not filtered, so the header is followed by at least one of
        // them; without such an entry there is no header.
        if (entry.isToday == 0 && !headerShown) {
            // The header takes whatever text colour the lines before it left.
            headerShown = true;
            FontForLine header(dc, bold.get());
            drawSeparator(dc, listColour, x, top);
            drawLine(dc, tomorrow, lstrlenW(tomorrow), x, top);
            top += AppointmentList::lineHeight;
        }
        const bool hidden = hiddenByFilter(entry, now);
        if (itemSettings.NotesView != 0) {
            Text line = entry.allDay != 0 ? Text(TEXT("All day")) : timeText(entry.start);
            line += TEXT(" - ");
            line += entry.subject;
            // Set for a hidden entry too, so a header that follows still gets the list colour. The
            // two-line layout sets it just for entries it draws.
            SetTextColor(dc, listColour);
            if (!hidden) {
                drawLine(dc, line, x, top);
                top += AppointmentList::lineHeight;
            }
        } else if (!hidden) {
            SetTextColor(dc, listColour);
            {
                // The inner scope ends the bold selection before the times are drawn, which use
                // the font the caller selected.
                FontForLine subject(dc, bold.get());
                drawLine(dc, entry.subject, x, top);
            }
            top += AppointmentList::lineHeight;
            Text times = entry.allDay != 0 ? Text(TEXT("All day event"))
                                           : timeText(entry.start) + TEXT(" - ") + timeText(entry.end);
            drawLine(dc, times, x, top);
            top += AppointmentList::lineHeight;
        }
        if (top + y > AppointmentList::itemBottom) break;
    }
}
