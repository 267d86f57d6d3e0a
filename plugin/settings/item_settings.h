// The five settings, process-wide, persisted as DWORD values under
// HKEY_CURRENT_USER\SOFTWARE\TolvaneWorks\Today.
#pragma once
#include <stdint.h>

struct ItemSettings {
    int32_t LowLimit = 2;
    int32_t HighLimit = 3;
    int32_t CalendarView = 0;
    int32_t NotesView = 1;
    int32_t Upcoming = 1;
};

extern ItemSettings itemSettings;

class CalendarItem;

// First-run step of the item: creates the key with the defaults if it is missing.
void ensureSettingsKey(CalendarItem* item);
void readSettings(CalendarItem* item);
void saveCalendarView();
void saveDialogSettings();
