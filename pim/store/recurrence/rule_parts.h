// A recurrence rule as the expander works with it: each BY part as a set
// (duplicates and order of the text gone), the
// parts the rule leaves out filled in from DTSTART as RFC 5545 says, and the
// day parts as one test of a day.
#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "store/civil_time.h"
#include "store/recurrence/recurrence_rule.h"

namespace pim::recurrence {

// Where ordinals of BYDAY count: in the year, in the month, or nowhere (the
// weekday alone counts).
enum class OrdinalScope { None, Year, Month };

struct RuleParts {
    Frequency frequency = Frequency::Daily;
    int64_t interval = 1;
    int64_t count = 0; // 0: no COUNT
    bool hasUntil = false;
    int64_t until = 0; // the last wall second the rule may reach
    int weekStart = 0;

    // Day parts. A part that is not given lets every day pass.
    bool byMonth = false, byMonthDay = false, byYearDay = false, byWeekNo = false, byDay = false;
    std::bitset<12> months;
    std::bitset<31> monthDays, monthDaysFromEnd; // bit 0 is the 1st and the last
    std::bitset<366> yearDays, yearDaysFromEnd;
    std::bitset<53> weeks, weeksFromEnd;
    std::bitset<7> weekdays; // BYDAY without an ordinal
    struct NthWeekday {
        int weekday;
        int ordinal;
    };
    std::vector<NthWeekday> nthWeekdays;
    OrdinalScope ordinalScope = OrdinalScope::None;

    // Time parts: for the levels a period of the frequency holds, the values
    // it expands to (DTSTART's when not given); for the levels of the period
    // itself and above, given values limit.
    bool byHour = false, byMinute = false, bySecond = false;
    std::bitset<24> hourSet;
    std::bitset<60> minuteSet, secondSet;
    std::vector<int> hours, minutes, seconds;

    std::vector<int> setPositions; // BYSETPOS, each nonzero

    // Whether the day passes every day part, with BYDAY's ordinals taken as
    // their weekday (the ordinals of a period are checked by the caller).
    bool dayPasses(int64_t day, const CivilDate& date, bool nthSelected) const;
    bool anyDayPart() const { return byMonth || byMonthDay || byYearDay || byWeekNo || byDay; }
};

// dateOnly: the start is a DATE, and the rule's time parts do not apply.
RuleParts readRuleParts(const RecurrenceRule& rule, int64_t start, bool dateOnly);

} // namespace pim::recurrence
