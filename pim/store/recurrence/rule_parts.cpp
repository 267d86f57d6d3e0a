/*
 * Turns libical's parsed rule into RuleParts, and tests single days against the result.
 * readRuleParts goes in a fixed order: it reads the BY lists into sets, settles where BYDAY's
 * ordinals count, then fills missing day and time parts from DTSTART. The filling depends on which
 * parts were given, so it has to follow the reading. dayPasses later combines the day sets, and a
 * day must satisfy each part that is set.
 */
#include "store/recurrence/rule_parts.h"

#include <algorithm>

#include "store/recurrence/calendar_days.h"

namespace pim::recurrence {

namespace {

// libical ends a BY list with this marker unless the list is full.
template <size_t N, typename Visit> bool forEachValue(const short (&list)[N], Visit visit) {
    // True when the list holds anything, even values the visitor drops. BYMONTHDAY=40 thus counts
    // as given with empty sets, and dayPasses lets no day through instead of DTSTART's day being
    // filled in.
    bool any = false;
    for (size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        any = true;
        visit(static_cast<int>(list[i]));
    }
    return any;
}

// A BY list of signed values, 1..size from the start and -1..-size from the
// end.
template <size_t N, size_t M>
bool readSigned(const short (&list)[N], std::bitset<M>& fromStart, std::bitset<M>& fromEnd) {
    // Bit 0 stands for 1 in one set and for -1 in the other: 31 sets bit 30 of fromStart, -2 sets
    // bit 1 of fromEnd, and 0 is dropped.
    return forEachValue(list, [&](int value) {
        if (value >= 1 && value <= int(M)) fromStart.set(value - 1);
        if (value <= -1 && value >= -int(M)) fromEnd.set(-value - 1);
    });
}

template <size_t N, size_t M> bool readPlain(const short (&list)[N], std::bitset<M>& set, int first) {
    return forEachValue(list, [&](int value) {
        if (value >= first && value < first + int(M)) set.set(value - first);
    });
}

template <size_t M> std::vector<int> valuesOf(const std::bitset<M>& set) {
    std::vector<int> values;
    for (size_t i = 0; i < M; ++i)
        if (set[i]) values.push_back(static_cast<int>(i));
    return values;
}

Frequency frequencyOf(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return Frequency::Secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return Frequency::Minutely;
    case ICAL_HOURLY_RECURRENCE:
        return Frequency::Hourly;
    case ICAL_WEEKLY_RECURRENCE:
        return Frequency::Weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return Frequency::Monthly;
    case ICAL_YEARLY_RECURRENCE:
        return Frequency::Yearly;
    default:
        return Frequency::Daily;
    }
}

// libical counts weekdays from Sunday = 1.
int weekdayFromIcal(int weekday) { return (weekday + 5) % 7; }

} // namespace

// day and date must name the same day. A signed part passes if either its count from the start or
// its count from the end matches; the 30th of April has fromEnd 0, the bit that BYMONTHDAY=-1
// sets.
bool RuleParts::dayPasses(int64_t day, const CivilDate& date, bool nthSelected) const {
    if (byMonth && !months[date.month - 1]) return false;
    if (byMonthDay) {
        const int fromEnd = daysInMonth(date.year, date.month) - date.day;
        if (!monthDays[date.day - 1] && !monthDaysFromEnd[fromEnd]) return false;
    }
    if (byYearDay) {
        const int64_t dayOfYear = day - daysFromCivil(date.year, 1, 1);
        if (!yearDays[dayOfYear] && !yearDaysFromEnd[daysInYear(date.year) - 1 - dayOfYear]) return false;
    }
    if (byWeekNo) {
        const WeekDate week = weekDateOf(day, weekStart);
        if (!weeks[week.week - 1] && !weeksFromEnd[week.weeksInYear - week.week]) return false;
    }
    // An ordinal such as 2MO is not judged here, so the caller passes nthSelected when it has
    // picked the day by one.
    if (byDay && !weekdays[weekdayOf(day)] && !nthSelected) return false;
    return true;
}

RuleParts readRuleParts(const icalrecurrencetype& rule, int64_t start, bool dateOnly) {
    RuleParts parts;
    parts.frequency = frequencyOf(rule.freq);
    parts.interval = std::max<int64_t>(rule.interval, 1);
    parts.count = std::max(rule.count, 0);
    // Outside libical's range the week keeps starting on day 0. weekdayFromIcal turns Monday (2)
    // into 0 and Sunday (1) into 6.
    if (rule.week_start >= ICAL_SUNDAY_WEEKDAY && rule.week_start <= ICAL_SATURDAY_WEEKDAY)
        parts.weekStart = weekdayFromIcal(rule.week_start);
    if (!icaltime_is_null_time(rule.until)) {
        parts.hasUntil = true;
        // UNTIL as a DATE runs to 23:59:59, so an instance at 18:00 on that day is still in.
        const bool untilDate = rule.until.is_date;
        parts.until =
            wallSeconds(rule.until.year, rule.until.month, rule.until.day, untilDate ? 23 : rule.until.hour,
                        untilDate ? 59 : rule.until.minute, untilDate ? 59 : rule.until.second);
    }

    parts.byMonth = forEachValue(rule.by_month, [&](int value) {
        const int month = icalrecurrencetype_month_month(static_cast<short>(value));
        if (month >= 1 && month <= 12) parts.months.set(month - 1);
    });
    parts.byMonthDay = readSigned(rule.by_month_day, parts.monthDays, parts.monthDaysFromEnd);
    parts.byYearDay = readSigned(rule.by_year_day, parts.yearDays, parts.yearDaysFromEnd);
    parts.byWeekNo = readSigned(rule.by_week_no, parts.weeks, parts.weeksFromEnd);
    parts.byDay = forEachValue(rule.by_day, [&](int value) {
        const int weekday = icalrecurrencetype_day_day_of_week(static_cast<short>(value));
        if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY) return;
        const int ordinal = icalrecurrencetype_day_position(static_cast<short>(value));
        if (ordinal == 0)
            parts.weekdays.set(weekdayFromIcal(weekday));
        else if (ordinal >= -53 && ordinal <= 53)
            parts.nthWeekdays.push_back({weekdayFromIcal(weekday), ordinal});
    });
    forEachValue(rule.by_set_pos, [&](int value) {
        if (value != 0 && value >= -366 && value <= 366) parts.setPositions.push_back(value);
    });
    // Sorting puts equal positions side by side for unique to drop. 1 and -1 both stay, though in
    // a set of one they name the same instance.
    std::sort(parts.setPositions.begin(), parts.setPositions.end());
    parts.setPositions.erase(std::unique(parts.setPositions.begin(), parts.setPositions.end()),
                             parts.setPositions.end());

    // Ordinals count within the month or year a period spans; in a week or
    // less, and among the weeks BYWEEKNO names, the weekday alone is left.
    if (parts.frequency == Frequency::Monthly)
        parts.ordinalScope = OrdinalScope::Month;
    else if (parts.frequency == Frequency::Yearly && !parts.byWeekNo)
        parts.ordinalScope = parts.byMonth ? OrdinalScope::Month : OrdinalScope::Year;
    if (parts.ordinalScope == OrdinalScope::None) {
        // In a weekly rule 2MO thus becomes a plain MO.
        for (const RuleParts::NthWeekday& nth : parts.nthWeekdays)
            parts.weekdays.set(nth.weekday);
        parts.nthWeekdays.clear();
    }

    // What the rule does not say about the day comes from DTSTART.
    const CivilTime begin = civilFromWall(start);
    // Rounded down, so a start before 1970 gets its own day: second -1 is on day -1, not 0.
    const int64_t startDay = floorDiv(start, kSecondsPerDay);
    // BYMONTH alone does not fix a day, so it does not stop the filling. A yearly rule from 15
    // March gives 15 March, and with BYMONTH=6 gives 15 June. Daily and shorter frequencies get no
    // day part.
    if (!parts.byWeekNo && !parts.byYearDay && !parts.byMonthDay && !parts.byDay) {
        if (parts.frequency == Frequency::Yearly) {
            if (!parts.byMonth) {
                parts.byMonth = true;
                parts.months.set(begin.month - 1);
            }
            parts.byMonthDay = true;
            parts.monthDays.set(begin.day - 1);
        } else if (parts.frequency == Frequency::Monthly) {
            parts.byMonthDay = true;
            parts.monthDays.set(begin.day - 1);
        } else if (parts.frequency == Frequency::Weekly) {
            parts.byDay = true;
            parts.weekdays.set(weekdayOf(startDay));
        }
    } else if (parts.frequency == Frequency::Yearly && parts.byWeekNo && !parts.byYearDay &&
               !parts.byMonthDay && !parts.byDay) {
        // The weeks are named; the day within them is DTSTART's weekday.
        parts.byDay = true;
        parts.weekdays.set(weekdayOf(startDay));
    }

    // A DATE start has no time of day for the rule to set.
    if (!dateOnly) {
        parts.byHour = readPlain(rule.by_hour, parts.hourSet, 0);
        parts.byMinute = readPlain(rule.by_minute, parts.minuteSet, 0);
        // Wall clocks have no leap second: a 60th second is dropped.
        parts.bySecond = readPlain(rule.by_second, parts.secondSet, 0);
    }
    // A given part is left alone, even if its values were all dropped. Unlike the day parts,
    // filled time parts keep their flag false, so a default can be told from a limit. A daily rule
    // from 09:30 with BYHOUR=9,17 yields 09:30 and 17:30.
    auto fill = [](bool given, auto& set, int value) {
        if (!given) set.set(value);
    };
    fill(parts.byHour, parts.hourSet, dateOnly ? 0 : begin.hour);
    fill(parts.byMinute, parts.minuteSet, dateOnly ? 0 : begin.minute);
    fill(parts.bySecond, parts.secondSet, dateOnly ? 0 : begin.second);
    parts.hours = valuesOf(parts.hourSet);
    parts.minutes = valuesOf(parts.minuteSet);
    parts.seconds = valuesOf(parts.secondSet);
    return parts;
}

} // namespace pim::recurrence
