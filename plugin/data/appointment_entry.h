// One appointment occurrence of today or tomorrow, as the list draws it.
#pragma once
#include <stdint.h>
#include <string>

#include <windows.h>

#include "date_value.h"

struct AppointmentEntry {
    std::basic_string<WCHAR> subject; // empty when the store gives none
    DateValue start;
    DateValue end;
    int32_t allDay = 0;  // the store's VARIANT_BOOL widened with its sign: -1 or 0
    uint8_t isToday = 0; // 1 from today's range, 0 from tomorrow's
};
