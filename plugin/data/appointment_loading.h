// The reload: start days of this month and the next, and the entries of today
// and tomorrow, from Pocket Outlook.
#pragma once
#include "growable_array.h"

class CalendarData;

void reloadData(CalendarData* item);

// -1: no start on the day; 1: fewer than lowLimit; 2: fewer than highLimit;
// 3: more. The item's grade under its settings is dayClass(startDays, day)
// of settings/item_settings.h.
int dayClass(const IntArray& startDays, int day, int32_t lowLimit, int32_t highLimit);
