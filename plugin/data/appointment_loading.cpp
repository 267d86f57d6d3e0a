#include "appointment_loading.h"

#include "diagnostics/diagnostic_log.h"
#include "settings/item_settings.h"
#include "shell/calendar_item.h"
#include "shell/plugin_state.h"
#include "system_string.h"

void OutlookSession::loadStartDays(const DateValue& from, const DateValue& to, IntArray* startDays) {
    if (!loggedOn) return;
    rangeQuery(from, to, [startDays](IAppointment* appointment) {
        DATE start = 0;
        appointment->get_Start(&start);
        SYSTEMTIME time;
        startDays->append(VariantTimeToSystemTime(start, &time) ? int32_t(time.wDay) : -1);
    });
}

void OutlookSession::loadDayList(const DateValue& from, const DateValue& to, bool append, uint8_t isToday) {
    if (!loggedOn) return;
    if (!append) clearEntries();
    rangeQuery(from, to, [this, isToday](IAppointment* appointment) {
        AppointmentEntry entry;
        VARIANT_BOOL allDay = VARIANT_FALSE;
        appointment->get_AllDayEvent(&allDay);
        entry.allDay = int32_t(allDay);

        DATE start = 0;
        appointment->get_Start(&start);
        entry.start = DateValue::ofDayNumber(start);
        writeLine(pluginState.log, entry.start.timeText().c_str());

        DATE end = 0;
        appointment->get_End(&end);
        entry.end = DateValue::ofDayNumber(end);

        SystemString subject;
        appointment->get_Subject(subject.out());
        entry.subject = subject.c_str();
        writeLine(pluginState.log, subject.c_str());

        entry.isToday = isToday;
        appendEntry(entry);
    });
}

void OutlookSession::loadTodayList() {
    double today = DateValue::now().wholeDays();
    loadDayList(DateValue::ofDayNumber(today), DateValue::ofDayNumber(today + 1), false, 1);
}

void OutlookSession::loadTomorrowList() {
    double today = DateValue::now().wholeDays();
    loadDayList(DateValue::ofDayNumber(today + 1), DateValue::ofDayNumber(today + 2), true, 0);
}

void reloadData(CalendarItem* item) {
    writeLine(pluginState.log, TEXT("Initialize data"));
    DateValue now = DateValue::now();
    DateValue thisMonth;
    thisMonth.setDateTime(now.year(), now.month(), 1, 0, 0, 0);
    DateValue nextMonth = firstOfFollowingMonth(now, 1);
    DateValue monthAfter = firstOfFollowingMonth(now, 2);

    item->thisMonthStartDays.empty();
    item->nextMonthStartDays.empty();

    OutlookSession& outlook = item->outlook;
    // The application object is held for this reload only, also when a load
    // ends in an exception.
    struct CloseAtEnd {
        OutlookSession& session;
        ~CloseAtEnd() { session.closeOutlook(); }
    } closeAtEnd{outlook};
    outlook.ensureComInitialised();
    outlook.openOutlook();
    if (outlook.loggedOn) {
        outlook.loadStartDays(thisMonth, nextMonth, &item->thisMonthStartDays);
        outlook.loadStartDays(nextMonth, monthAfter, &item->nextMonthStartDays);
        outlook.loadTodayList();
        outlook.loadTomorrowList();
    }
}

int dayClass(const IntArray& startDays, int day) {
    int n = 0;
    for (uint32_t i = 0; i < startDays.count; ++i)
        if (startDays[i] == day) ++n;
    if (n < 1) return -1;
    if (n < itemSettings.LowLimit) return 1;
    if (n < itemSettings.HighLimit) return 2;
    return 3;
}
