// The calendar item's gateway to Pocket Outlook: COM initialisation, the
// application object with its logon, range queries over the calendar folder,
// and the list of today's and tomorrow's appointments. The application is held
// only from the start to the end of one reload.
#pragma once
#include <pimstore.h>
#include <windows.h>

#include "appointment_entry.h"
#include "com_reference.h"
#include "growable_array.h"
#include "line_log.h"
#include "system_string.h"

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

    // Runs step(IAppointment*) for every occurrence whose start lies in
    // [from, to), in start order; an item that is no appointment is passed
    // over. Runs only while logged on; a failing step ends the query early.
    // Every interface the query holds is released before an exception of the
    // step leaves it. A template, so that the step of a month's thousands of
    // items is called directly.
    template <class Step> void rangeQuery(const DateValue& from, const DateValue& to, Step&& step) {
        RangeQuery query;
        if (!openRange(from, to, query)) return;
        for (int index = 1;; ++index) {
            ComReference<IDispatch> item;
            if (FAILED(query.matching->Item(index, item.out())) || !item) break;
            // The collection hands out IDispatch; the appointment's own
            // interface may sit elsewhere in the object, so it is asked for.
            ComReference<IAppointment> appointment;
            if (FAILED(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(appointment.out()))) ||
                !appointment)
                continue;
            step(appointment.get());
        }
    }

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

private:
    // What a range query holds while its items are read, released in the
    // reverse order.
    struct RangeQuery {
        ComReference<IFolder> folder;
        ComReference<IPOutlookItemCollection> items;
        SystemString sortKey;
        SystemString restriction;
        ComReference<IPOutlookItemCollection> matching;
    };
    // The calendar's items restricted to starts in [from, to) and sorted by
    // start; false when not logged on or a step of that fails.
    bool openRange(const DateValue& from, const DateValue& to, RangeQuery& query);
};

// Set once COM initialisation has succeeded in this process; never reset.
extern bool comInitialised;
