// The reload: start days of this month and the next, and the entries of today
// and tomorrow, from Pocket Outlook.
#pragma once
#include "growable_array.h"

class CalendarItem;

void reloadData(CalendarItem* item);

// -1: no start on the day; 1: fewer than LowLimit; 2: fewer than HighLimit; 3: more.
int dayClass(const IntArray& startDays, int day);
