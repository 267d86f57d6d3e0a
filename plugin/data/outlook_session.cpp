/*
 * Fetches appointments from Pocket Outlook by date range and turns them into day-of-month numbers
 * or list entries. Loading works only between openOutlook and closeOutlook, and openOutlook needs
 * COM initialised first; without a logon the loaders return and leave their lists as they were.
 * Each loader hands a lambda to rangeQuery, which gets its sorted, restricted collection from
 * openRange. Today's list must be loaded before tomorrow's, since the first clears the shared
 * entries and the second adds to them.
 */
#include "outlook_session.h"

#include <stdio.h>
#include <utility>

#include "com_reference.h"
#include "system_string.h"

bool comInitialised = false;

// Closing logs off and releases the application object if one is held.
OutlookSession::~OutlookSession() {
    closeOutlook();
    clearEntries();
}

HRESULT OutlookSession::ensureComInitialised() {
    if (comInitialised) return S_OK;
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A failure leaves the flag clear, so the next call tries again and openOutlook does nothing
    // until one succeeds.
    if (SUCCEEDED(result)) comInitialised = true;
    return result;
}

void OutlookSession::openOutlook() {
    // An application object still held by a reload that ended early goes
    // before a new one takes its place.
    closeOutlook();
    if (!comInitialised) return;
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(TEXT("PocketOutlook.Application"), &clsid))) return;
    IPOutlookApp* created = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&created))) ||
        !created)
        return;
    application = created;
    // When the logon fails the object stays held with loggedOn false: queries refuse to run, and
    // closeOutlook releases it without a Logoff.
    if (SUCCEEDED(application->Logon(0))) loggedOn = true;
}

void OutlookSession::closeOutlook() {
    if (loggedOn) application->Logoff();
    if (application) {
        IPOutlookApp* held = application;
        application = nullptr;
        held->Release();
    }
    loggedOn = false;
}

bool OutlookSession::openRange(const DateValue& from, const DateValue& to, RangeQuery& query) {
    if (!loggedOn) return false;
    if (FAILED(application->GetDefaultFolder(olFolderCalendar, query.folder.out())) || !query.folder)
        return false;
    if (FAILED(query.folder->get_Items(query.items.out())) || !query.items) return false;

    WCHAR restriction[128];
    swprintf(restriction, TEXT("[Start]>= <%f AND [Start]< <%f"), from.dayNumber, to.dayNumber);
    // The object model takes system strings; a bare literal would have no
    // length prefix for the store to read.
    query.sortKey = SystemString(SysAllocString(TEXT("[Start]")));
    query.restriction = SystemString(SysAllocString(restriction));
    if (!query.sortKey.get() || !query.restriction.get()) return false;

    query.items->Sort(query.sortKey.get(), VARIANT_FALSE);
    // Set before Restrict so that a repeating appointment is matched by its single occurrences.
    query.items->put_IncludeRecurrences(1);
    if (FAILED(query.items->Restrict(query.restriction.get(), query.matching.out())) || !query.matching)
        return false;
    query.matching->Sort(query.sortKey.get(), VARIANT_FALSE);
    return true;
}

void OutlookSession::clearEntries() { appointments.empty(); }

bool OutlookSession::appendEntry(const AppointmentEntry& entry) { return appointments.append(entry); }

bool OutlookSession::appendEntry(AppointmentEntry&& entry) { return appointments.append(std::move(entry)); }

void OutlookSession::loadStartDays(const DateValue& from, const DateValue& to, IntArray* startDays) {
    if (!loggedOn) return;
    rangeQuery(from, to, [startDays](IAppointment* appointment) {
        DATE start = 0;
        appointment->get_Start(&start);
        SYSTEMTIME time;
        // Only the day of the month is kept, so a range should stay within one month: 39448.5
        // (2008-01-01 12:00) gives 1. A start that cannot be converted gives -1. The days are
        // added to whatever the caller's list already holds.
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
        // VARIANT_TRUE is -1, so an all-day entry holds -1 here, not 1.
        entry.allDay = int32_t(allDay);

        DATE start = 0;
        appointment->get_Start(&start);
        entry.start = DateValue::ofDayNumber(start);
        // Making the text can raise PlatformError, which ends the load; entries appended earlier
        // stay in the list.
        if (log) log->writeLine(entry.start.timeText().c_str());

        DATE end = 0;
        appointment->get_End(&end);
        entry.end = DateValue::ofDayNumber(end);

        SystemString subject;
        appointment->get_Subject(subject.out());
        // Measured by the runtime's wcslen, not a character at a time.
        entry.subject.assign(subject.c_str(), wcslen(subject.c_str()));
        if (log) log->writeLine(subject.c_str());

        entry.isToday = isToday;
        appendEntry(std::move(entry));
    });
}

void OutlookSession::loadTodayList() {
    // With today at 39448 the range is [39448, 39449), midnight to midnight.
    double today = DateValue::now().wholeDays();
    loadDayList(DateValue::ofDayNumber(today), DateValue::ofDayNumber(today + 1), false, 1);
}

void OutlookSession::loadTomorrowList() {
    double today = DateValue::now().wholeDays();
    loadDayList(DateValue::ofDayNumber(today + 1), DateValue::ofDayNumber(today + 2), true, 0);
}
