/*
 * Tests the 0 marker first, then a clock set back, then the elapsed time; exactly 5.0 minutes is
 * not enough.
 */
#include "refresh_policy.h"

RefreshStep refreshStep(double lastReload, const DateValue& current) {
    if (lastReload == 0.0) return RefreshStep::firstLoad;
    if (current.dayNumber < lastReload) return RefreshStep::reload;
    DateSpan sinceReload = current - DateValue::ofDayNumber(lastReload);
    return sinceReload.totalMinutes() > 5.0 ? RefreshStep::reload : RefreshStep::none;
}
