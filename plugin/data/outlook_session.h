// The calendar item's gateway to Pocket Outlook: COM initialisation, the
// application object with its logon, range queries over the calendar folder,
// and the list of today's and tomorrow's appointments. The application is held
// only from the start to the end of one reload.
#pragma once
#include <functional>

#include <pimstore.h>
#include <windows.h>

#include "appointment_entry.h"
#include "growable_array.h"
#include "line_log.h"

class OutlookSession {
public:
    OutlookSession() = default;
    OutlookSession(const OutlookSession&) = delete;
    OutlookSession& operator=(const OutlookSession&) = delete;
    ~OutlookSession();

    // The platform's result; callers ignore it.
    HRESULT ensureComInitialised();
    void openOutlook();
    void closeOutlook();

    // Runs step for every occurrence whose start lies in [from, to), in start
    // order; an item that is no appointment is passed over. Runs only while
    // logged on; a failing step ends the query early.
    // Every interface the query holds is released before an exception of the
    // step leaves it.
    void rangeQuery(const DateValue& from, const DateValue& to,
                    const std::function<void(IAppointment*)>& step);

    void clearEntries();
    bool appendEntry(const AppointmentEntry& entry);
    bool appendEntry(AppointmentEntry&& entry);

    // Start-day and day-list loading over the range query.
    void loadStartDays(const DateValue& from, const DateValue& to, IntArray* startDays);
    void loadDayList(const DateValue& from, const DateValue& to, bool append, uint8_t isToday);
    void loadTodayList();
    void loadTomorrowList();

    GrowableArray<AppointmentEntry> appointments;
    IPOutlookApp* application = nullptr;
    bool loggedOn = false;
    // Where the day lists write each appointment's time and subject; with
    // none they are not written.
    LineLog* log = nullptr;
};

// Set once COM initialisation has succeeded in this process; never reset.
extern bool comInitialised;
