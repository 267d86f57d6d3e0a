// What the reload works on: the item's Outlook session and the start days of
// this month and the next. The item that composes it is also where the
// reload's log lines go.
#pragma once
#include "growable_array.h"
#include "line_log.h"
#include "outlook_session.h"

class CalendarData : public LineLog {
public:
    CalendarData() { outlook.log = this; }
    CalendarData(const CalendarData&) = delete;
    CalendarData& operator=(const CalendarData&) = delete;

    OutlookSession outlook;
    IntArray thisMonthStartDays;
    IntArray nextMonthStartDays;

protected:
    ~CalendarData() = default;
};
