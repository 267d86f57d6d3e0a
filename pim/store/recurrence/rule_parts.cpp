#include "store/recurrence/rule_parts.h"

#include <algorithm>

#include "store/recurrence/calendar_days.h"

namespace pim::recurrence {

namespace {

// A BY part of signed values, 1..size from the start and -1..-size from the
// end.
template <size_t M>
bool readSigned(std::span<const int16_t> list, std::bitset<M>& fromStart, std::bitset<M>& fromEnd) {
    for (int value : list) {
        if (value >= 1 && value <= int(M)) fromStart.set(value - 1);
        if (value <= -1 && value >= -int(M)) fromEnd.set(-value - 1);
    }
    return !list.empty();
}

template <size_t M> bool readPlain(std::span<const int16_t> list, std::bitset<M>& set, int first) {
    for (int value : list)
        if (value >= first && value < first + int(M)) set.set(value - first);
    return !list.empty();
}

template <size_t M> std::vector<int> valuesOf(const std::bitset<M>& set) {
    std::vector<int> values;
    for (size_t i = 0; i < M; ++i)
        if (set[i]) values.push_back(static_cast<int>(i));
    return values;
}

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

RuleParts readRuleParts(const RecurrenceRule& rule, int64_t start, bool dateOnly) {
    RuleParts parts;
    parts.frequency = rule.frequency;
    parts.interval = std::max<int64_t>(rule.interval, 1);
    parts.count = std::max<int64_t>(rule.count, 0);
    parts.weekStart = rule.weekStart % 7;
    if (rule.hasUntil) {
        parts.hasUntil = true;
        // A DATE includes its whole day.
        parts.until = rule.untilWall + (rule.untilIsDate ? kSecondsPerDay - 1 : 0);
    }

    parts.byMonth = readPlain(rule.part(RulePart::Month), parts.months, 1);
    parts.byMonthDay = readSigned(rule.part(RulePart::MonthDay), parts.monthDays, parts.monthDaysFromEnd);
    parts.byYearDay = readSigned(rule.part(RulePart::YearDay), parts.yearDays, parts.yearDaysFromEnd);
    parts.byWeekNo = readSigned(rule.part(RulePart::WeekNo), parts.weeks, parts.weeksFromEnd);
    for (int16_t value : rule.part(RulePart::Day)) {
        const int ordinal = dayOrdinal(value);
        if (ordinal == 0)
            parts.weekdays.set(dayWeekday(value));
        else if (ordinal >= -53 && ordinal <= 53)
            parts.nthWeekdays.push_back({dayWeekday(value), ordinal});
        parts.byDay = true;
    }
    for (int value : rule.part(RulePart::SetPos))
        if (value != 0 && value >= -366 && value <= 366) parts.setPositions.push_back(value);

    // Ordinals count within the month or year a period spans; in a week or
    // less, and among the weeks BYWEEKNO names, the weekday alone is left.
    if (parts.frequency == Frequency::Monthly)
        parts.ordinalScope = OrdinalScope::Month;
    else if (parts.frequency == Frequency::Yearly && !parts.byWeekNo)
        parts.ordinalScope = parts.byMonth ? OrdinalScope::Month : OrdinalScope::Year;
    if (parts.ordinalScope == OrdinalScope::None) {
        for (const RuleParts::NthWeekday& nth : parts.nthWeekdays)
            parts.weekdays.set(nth.weekday);
        parts.nthWeekdays.clear();
    }

    // What the rule does not say about the day comes from DTSTART.
    const CivilTime begin = civilFromWall(start);
    const int64_t startDay = floorDiv(start, kSecondsPerDay);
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
    } else if (parts.frequency == Frequency::Yearly && parts.byMonthDay && !parts.byMonth &&
               !parts.byWeekNo && !parts.byYearDay) {
        // Days of the month with nothing to say which month: DTSTART's, as
        // the programs that write such rules (a birthday, yearly) mean it.
        parts.byMonth = true;
        parts.months.set(begin.month - 1);
    }

    // A DATE start has no time of day for the rule to set.
    if (!dateOnly) {
        parts.byHour = readPlain(rule.part(RulePart::Hour), parts.hourSet, 0);
        parts.byMinute = readPlain(rule.part(RulePart::Minute), parts.minuteSet, 0);
        // Wall clocks have no leap second: a 60th second is dropped.
        parts.bySecond = readPlain(rule.part(RulePart::Second), parts.secondSet, 0);
    }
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
