#include "appointment_loading.h"

#include "calendar_data.h"

void reloadData(CalendarData* item) {
    item->writeLine(TEXT("Initialize data"));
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

// The count runs over the whole month's list for every day painted. GCC
// builds it a second time for processors with AVX2 (eight entries a step
// instead of four), and the loader picks the one the processor runs.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
int dayClass(const IntArray& startDays, int day, int32_t lowLimit, int32_t highLimit) {
    int n = 0;
    for (uint32_t i = 0; i < startDays.count; ++i)
        if (startDays[i] == day) ++n;
    if (n < 1) return -1;
    if (n < lowLimit) return 1;
    if (n < highLimit) return 2;
    return 3;
}
