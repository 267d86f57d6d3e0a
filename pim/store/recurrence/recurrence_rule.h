// An RRULE value as the store keeps it: its frequency, interval, COUNT,
// UNTIL and week start in a few fields, and every BY part's values in one
// short list (each part's values sorted, each once). Read from the rule's
// text by the store itself, so that a series costs a few dozen bytes and
// its lists, not a parser's fixed record.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pim::recurrence {

enum class Frequency : uint8_t { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };

// The BY parts, in the order RFC 5545 lists them.
enum class RulePart : uint8_t {
    Second,
    Minute,
    Hour,
    Day, // values: ordinal * 8 + weekday (0 Monday to 6 Sunday), ordinal 0 for none
    MonthDay,
    YearDay,
    WeekNo,
    Month,
    SetPos,
};
constexpr size_t kRulePartCount = 9;

struct RecurrenceRule {
    Frequency frequency = Frequency::Daily;
    uint8_t weekStart = 0; // 0 Monday to 6 Sunday
    bool hasUntil = false;
    bool untilIsDate = false;
    bool untilIsUtc = false;
    int32_t interval = 1;
    int64_t count = 0;     // 0: no COUNT
    int64_t untilWall = 0; // seconds since 1970-01-01 of UNTIL's own clock
    // Where each part's values end in values.
    std::array<uint16_t, kRulePartCount> ends{};
    std::vector<int16_t> values;

    std::span<const int16_t> part(RulePart which) const {
        const size_t index = size_t(which);
        const size_t begin = index == 0 ? 0 : ends[index - 1];
        return {values.data() + begin, size_t(ends[index]) - begin};
    }
    bool has(RulePart which) const { return !part(which).empty(); }
};

inline int16_t dayValue(int ordinal, int weekday) { return int16_t(ordinal * 8 + weekday); }
inline int dayWeekday(int16_t value) { return ((value % 8) + 8) % 8; }
inline int dayOrdinal(int16_t value) { return (value - dayWeekday(value)) / 8; }

enum class RuleProblem { None, Malformed, NoFrequency, NoSuchUntil };

// The rule the text (an RRULE's value) gives, or nothing with the problem:
// a part that is not name=value, a name RFC 5545 does not know or given
// twice, a value out of its range, COUNT with UNTIL (Malformed); no FREQ;
// an UNTIL that names no day or time. Names and words are read in any case;
// an empty part (a ';' at the end, say) is passed over.
std::optional<RecurrenceRule> readRecurrenceRule(std::string_view text, RuleProblem* problem);

} // namespace pim::recurrence
