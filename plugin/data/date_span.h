// A difference between two dates in days, with the status that says whether
// it lies within the range the calendar arithmetic accepts.
#pragma once
#include <stdint.h>

enum class DateStatus { valid, invalid };

namespace DateConstants {
constexpr double minutesPerDay = 1440.0;
constexpr double oneMinute = 1.0 / 1440.0;
constexpr double oneSecond = 1.0 / 86400.0;
constexpr double oneHour = 1.0 / 24.0;
constexpr double halfSecond = 0.5 / 86400.0;
constexpr double spanLimit = 3615897.0;
} // namespace DateConstants

struct DateSpan {
    double days = 0.0;
    DateStatus status = DateStatus::valid;

    DateSpan() = default;
    DateSpan(int days, int hours, int minutes, int seconds);
    static DateSpan ofDays(double days);

    // Whole minutes, rounded to the nearest second first.
    double totalMinutes() const;
};
