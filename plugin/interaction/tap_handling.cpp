// A tap acts when the stylus is lifted: a day cell opens its day in the
// calendar application, the icons show About, open today, switch the right
// block and run Settings. No tap reloads the appointments.
#include "tap_handling.h"

#include <shellapi.h>
#include <tchar.h>

#include "data/date_value.h"
#include "render/paint_layout.h"
#include "resources/resource.h"
#include "settings/item_settings.h"
#include "settings/settings_dialog.h"

namespace {

const WCHAR kCalendarProgram[] = TEXT("poutlook.exe");
const WCHAR kAboutCaption[] = TEXT("About");
const WCHAR kAboutText[] = TEXT("Tolvane Today Calendar v1.1\r\n"
                                "www.example.com\r\n"
                                "Copyright (c) TolvaneWorks");
constexpr int kFallbackDayKey = 20080101;

struct Span {
    unsigned from, to; // both inclusive
};

// Inside a block, x measured from its left edge. Not a regular pitch: the
// last column is 15 pixels wide, row 4 12 pixels high and row 5 9, and the
// taps depend on exactly these bounds.
constexpr Span kColumns[7] = {{2, 14}, {16, 28}, {30, 42}, {44, 56}, {58, 70}, {72, 84}, {86, 100}};
constexpr Span kRows[6] = {{13, 22}, {24, 33}, {35, 44}, {46, 55}, {57, 68}, {70, 78}};
// The blocks' left edges are where the paint puts them.
constexpr unsigned kLeftBlockX = PaintLayout::leftBlockX;
constexpr unsigned kRightBlockX = PaintLayout::rightBlockX;
constexpr Span kLeftBlockTaps = {27, 125};
constexpr Span kRightBlockTaps = {137, 235};

struct IconArea {
    unsigned left, top, right, bottom; // right and bottom excluded
    bool contains(unsigned x, unsigned y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr IconArea kLogoIcon = {2, 0, 18, 16};
constexpr IconArea kTodayIcon = {2, 20, 18, 36};
constexpr IconArea kToggleIcon = {2, 40, 18, 56};
constexpr IconArea kSettingsIcon = {2, 60, 18, 76};

bool within(const Span& span, unsigned value) { return value >= span.from && value <= span.to; }

template <size_t N> int indexOf(const Span (&spans)[N], unsigned value) {
    for (size_t i = 0; i < N; ++i)
        if (within(spans[i], value)) return int(i);
    return -1;
}

int cellDayKey(const IntArray& cellDates, int cell) {
    return cell < int(cellDates.count) ? cellDates.data[cell] : kFallbackDayKey;
}

void openDay(int dayKey) {
    WCHAR parameters[40] = {};
    swprintf(parameters, TEXT("calendar -vd -d%d"), dayKey);
    launchCalendar(kCalendarProgram, parameters);
}

void repaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

// Resource problems only mean there is no dialog this time; the caller reads
// the settings and repaints all the same.
void runSettingsDialog(const TapTarget& item) {
    HRSRC found = FindResourceW(item.instance, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG);
    if (!found) return;
    HGLOBAL loaded = LoadResource(item.instance, found);
    if (!loaded) return;
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    if (!dialogTemplate) return;
    DialogBoxIndirectParamW(item.instance, dialogTemplate, item.window, settingsDialogProc, 0);
}

} // namespace

GridHit hitTestGrid(unsigned x, unsigned y) {
    GridHit result;
    unsigned local = 0;
    if (within(kLeftBlockTaps, x)) {
        result.block = 0;
        local = x - kLeftBlockX;
    } else if (within(kRightBlockTaps, x)) {
        result.block = 1;
        local = x - kRightBlockX;
    } else {
        return result;
    }
    int column = indexOf(kColumns, local);
    int row = indexOf(kRows, y);
    if (column < 0 || row < 0) return result;
    result.cell = row * 7 + column;
    result.hit = true;
    return result;
}

bool launchCalendar(const WCHAR* file, const WCHAR* parameters) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    return ShellExecuteEx(&info) == TRUE;
}

void handleTapUp(const TapTarget& item, unsigned x, unsigned y) {
    // The areas do not overlap, so testing them all costs nothing and no tap
    // triggers two actions.
    GridHit cell = hitTestGrid(x, y);
    if (cell.hit) {
        item.settings.writeLine(TEXT("Item clicked"), cell.cell);
        int dayKey = 0;
        if (cell.block == 0) {
            dayKey = cellDayKey(item.firstGridDates, cell.cell);
        } else if (itemSettings.CalendarView != 0) {
            // The list shows today's and tomorrow's appointments: any of its
            // cells opens today.
            dayKey = DateValue::now().dayKey();
        } else {
            dayKey = cellDayKey(item.secondGridDates, cell.cell);
        }
        openDay(dayKey);
    }
    if (kLogoIcon.contains(x, y)) MessageBoxW(nullptr, kAboutText, kAboutCaption, MB_OK);
    if (kTodayIcon.contains(x, y)) openDay(DateValue::now().dayKey());
    if (kToggleIcon.contains(x, y)) {
        itemSettings.CalendarView = itemSettings.CalendarView == 0 ? 1 : 0;
        repaint(item.window);
        saveCalendarView();
    }
    if (kSettingsIcon.contains(x, y)) {
        runSettingsDialog(item);
        readSettings(&item.settings);
        repaint(item.window);
    }
}
