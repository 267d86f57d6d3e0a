// The five settings, process-wide, persisted as DWORD values under
// HKEY_CURRENT_USER\SOFTWARE\TolvaneWorks\Today.
#pragma once
#include <stdint.h>

#include "data/growable_array.h"
#include "settings_owner.h"

struct ItemSettings {
    int32_t LowLimit = 2;
    int32_t HighLimit = 3;
    int32_t CalendarView = 0;
    int32_t NotesView = 1;
    int32_t Upcoming = 1;
};

extern ItemSettings itemSettings;

// First-run step of the item: creates the key with the defaults if it is missing.
void ensureSettingsKey(SettingsOwner* item);
void readSettings(SettingsOwner* item);
void saveCalendarView();
void saveDialogSettings();

// The frequency class of day among startDays under the current LowLimit and
// HighLimit (see dayClass of data/appointment_loading.h).
int dayClass(const IntArray& startDays, int day);
