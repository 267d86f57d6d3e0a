/*
 * Builds day spans from their parts or from a plain day count, marks those beyond the limit as
 * invalid, and turns them into whole minutes.
 */
#include "date_span.h"

namespace {

// Both limits themselves are still valid.
DateStatus spanStatus(double days) {
    return days < -DateConstants::spanLimit || days > DateConstants::spanLimit ? DateStatus::invalid
                                                                               : DateStatus::valid;
}

} // namespace

DateSpan::DateSpan(int wholeDays, int hours, int minutes, int seconds) {
    double fraction = double(minutes) * DateConstants::oneMinute + double(seconds) * DateConstants::oneSecond;
    fraction = double(hours) * DateConstants::oneHour + fraction;
    days = double(wholeDays) + fraction;
    status = spanStatus(days);
}

DateSpan DateSpan::ofDays(double value) {
    DateSpan span;
    span.days = value;
    span.status = spanStatus(value);
    return span;
}

double DateSpan::totalMinutes() const {
    // Half a second is added away from zero because the cast below truncates: 89 minutes 59.6
    // seconds gives 90, while 89 minutes 59.4 seconds stays 89.
    double rounded = days >= 0 ? days + DateConstants::halfSecond : days - DateConstants::halfSecond;
    double minutes = rounded * DateConstants::minutesPerDay;
    // Saturate as the device's ARM conversion does: a span of years must not
    // wrap into a negative count of minutes.
    if (minutes >= 2147483647.0) return 2147483647.0;
    if (minutes <= -2147483648.0) return -2147483648.0;
    return double(int32_t(minutes));
}
