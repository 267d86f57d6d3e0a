/*
 * Turns the text of an RRULE value into a RecurrenceRule, or into the one problem that stopped it.
 * The text is cut at ';' and each piece at its first '='; BY names go through readList into a list
 * of their own, the other names through a switch into the rule's fields. Conditions that span
 * pieces, COUNT beside UNTIL and a missing FREQ, wait until the loop has seen them all. Last, the
 * lists are joined in RulePart order into one, with their ends noted.
 */
#include "store/recurrence/recurrence_rule.h"

#include <algorithm>

#include "store/civil_time.h"
#include "store/property_line.h"
#include "store/property_values.h"

namespace pim::recurrence {

namespace {

// The index is the weekday number, 0 for Monday, that dayValue and weekStart use.
constexpr std::string_view kWeekdays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
// In the order of Frequency, since the index found is cast straight to it.
constexpr std::string_view kFrequencies[] = {"SECONDLY", "MINUTELY", "HOURLY", "DAILY",
                                             "WEEKLY",   "MONTHLY",  "YEARLY"};
// In the order of RulePart: an index here also picks the row of kRanges and the slot in ends.
constexpr std::string_view kPartNames[] = {"BYSECOND",  "BYMINUTE", "BYHOUR",  "BYDAY",   "BYMONTHDAY",
                                           "BYYEARDAY", "BYWEEKNO", "BYMONTH", "BYSETPOS"};

// The range of each part's numbers and whether they may count from the end.
struct PartRange {
    int low, high;
    bool signedValues;
};
// For signed parts the range is that of the number without its sign, so a low of 1 shuts out zero.
// The BYDAY row is for the ordinal, not the weekday.
constexpr PartRange kRanges[] = {{0, 60, false}, {0, 59, false}, {0, 23, false}, {1, 53, true}, {1, 31, true},
                                 {1, 366, true}, {1, 53, true},  {1, 12, false}, {1, 366, true}};

int weekdayNamed(std::string_view text) {
    for (int day = 0; day < 7; ++day)
        if (sameName(text, kWeekdays[day])) return day;
    return -1;
}

// Digits only, at most 18 of them.
std::optional<int64_t> number(std::string_view text) {
    // Eighteen digits stay below 10^18, which int64_t holds, so the loop needs no overflow check.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// [+|-]digits within the part's range; nothing for zero or out of range.
std::optional<int> partNumber(std::string_view text, const PartRange& range) {
    int sign = 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        // An unsigned part refuses even a plus: BYHOUR=+5 is malformed.
        if (!range.signedValues) return std::nullopt;
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    const std::optional<int64_t> value = number(text);
    if (!value || *value < range.low || *value > range.high) return std::nullopt;
    return int(sign * *value);
}

// The last two characters are the weekday, whatever stands before them the ordinal. "-1FR" becomes
// -1 * 8 + 4 = -4, from which dayWeekday gives back 4 and dayOrdinal -1. "0MO" fails the range,
// which keeps ordinal 0 free to mean none.
std::optional<int16_t> dayEntry(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const int weekday = weekdayNamed(text.substr(text.size() - 2));
    if (weekday < 0) return std::nullopt;
    text.remove_suffix(2);
    if (text.empty()) return dayValue(0, weekday);
    const std::optional<int> ordinal = partNumber(text, kRanges[size_t(RulePart::Day)]);
    if (!ordinal) return std::nullopt;
    return dayValue(*ordinal, weekday);
}

// Gives false at the first bad item, with the earlier ones already in out; the caller then drops
// the whole rule. An empty item, as in "1,,2" or after a trailing comma, is bad too.
bool readList(std::string_view list, RulePart part, std::vector<int16_t>& out) {
    const size_t first = out.size();
    for (size_t begin = 0;;) {
        const size_t comma = list.find(',', begin);
        const std::string_view item = list.substr(begin, comma == list.npos ? list.npos : comma - begin);
        std::optional<int16_t> value;
        if (part == RulePart::Day) {
            value = dayEntry(item);
        } else if (std::optional<int> plain = partNumber(item, kRanges[size_t(part)])) {
            value = int16_t(*plain);
        }
        if (!value) return false;
        out.push_back(*value);
        if (comma == list.npos) break;
        begin = comma + 1;
    }
    // Sorting must come first, as unique drops equal neighbours alone: "3,-1,3" ends as -1, 3.
    std::sort(out.begin() + ptrdiff_t(first), out.end());
    out.erase(std::unique(out.begin() + ptrdiff_t(first), out.end()), out.end());
    return true;
}

} // namespace

std::optional<RecurrenceRule> readRecurrenceRule(std::string_view text, RuleProblem* problem) {
    RecurrenceRule rule;
    std::array<std::vector<int16_t>, kRulePartCount> parts;
    bool seen[kRulePartCount + 6] = {}; // the parts, then FREQ, INTERVAL, COUNT, UNTIL, WKST and RSCALE
    bool haveFrequency = false;
    auto fail = [&](RuleProblem why) {
        *problem = why;
        return std::nullopt;
    };
    // An empty text or a trailing ';' gives one last empty item, which is skipped; an empty text
    // thus ends as NoFrequency, not Malformed.
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find(';', begin);
        if (end == text.npos) end = text.size();
        const std::string_view item = text.substr(begin, end - begin);
        begin = end + 1;
        if (item.empty()) continue;
        const size_t equals = item.find('=');
        if (equals == item.npos || equals + 1 == item.size()) return fail(RuleProblem::Malformed);
        const std::string_view name = item.substr(0, equals), value = item.substr(equals + 1);
        size_t slot = kRulePartCount;
        for (size_t part = 0; part < kRulePartCount; ++part)
            if (sameName(name, kPartNames[part])) slot = part;
        if (slot < kRulePartCount) {
            // Tested before reading, because readList appends: a second BYDAY would otherwise be
            // merged into the first.
            if (seen[slot] || !readList(value, RulePart(slot), parts[slot]))
                return fail(RuleProblem::Malformed);
            seen[slot] = true;
            continue;
        }
        // The position here is both the case number below and the offset into seen after the BY
        // parts.
        const std::string_view others[] = {"FREQ", "INTERVAL", "COUNT", "UNTIL", "WKST", "RSCALE"};
        size_t other = 0;
        while (other < 6 && !sameName(name, others[other]))
            ++other;
        if (other == 6 || seen[kRulePartCount + other]) return fail(RuleProblem::Malformed);
        seen[kRulePartCount + other] = true;
        switch (other) {
        case 0: {
            size_t frequency = 0;
            while (frequency < 7 && !sameName(value, kFrequencies[frequency]))
                ++frequency;
            if (frequency == 7) return fail(RuleProblem::Malformed);
            rule.frequency = Frequency(frequency);
            haveFrequency = true;
            break;
        }
        case 1: {
            const std::optional<int64_t> interval = number(value);
            // The upper bound keeps the cast to int32_t exact.
            if (!interval || *interval < 1 || *interval > INT32_MAX) return fail(RuleProblem::Malformed);
            rule.interval = int32_t(*interval);
            break;
        }
        case 2: {
            const std::optional<int64_t> count = number(value);
            // COUNT=0 has to be refused, as a count of 0 in the rule means that none was given.
            if (!count || *count < 1) return fail(RuleProblem::Malformed);
            rule.count = *count;
            break;
        }
        case 3: {
            // Read as DTSTART is: a text that is no date or date-time is
            // no rule; a day or time that does not exist is its own problem.
            std::string why;
            const std::optional<WrittenTime> until = readWrittenTime(value, &why);
            if (!until)
                return fail(why.ends_with(kNoSuchTime) ? RuleProblem::NoSuchUntil : RuleProblem::Malformed);
            rule.hasUntil = true;
            rule.untilIsDate = until->isDate;
            rule.untilIsUtc = until->isUtc;
            rule.untilWall = until->wall;
            break;
        }
        case 4: {
            const int weekday = weekdayNamed(value);
            if (weekday < 0) return fail(RuleProblem::Malformed);
            rule.weekStart = uint8_t(weekday);
            break;
        }
        default:
            // The Gregorian calendar is the one rules are read in.
            if (!sameName(value, "GREGORIAN")) return fail(RuleProblem::Malformed);
        }
    }
    // Tested ahead of the missing FREQ, so a text with both problems is reported as Malformed.
    if (rule.count > 0 && rule.hasUntil) return fail(RuleProblem::Malformed);
    if (!haveFrequency) return fail(RuleProblem::NoFrequency);
    size_t total = 0;
    for (size_t part = 0; part < kRulePartCount; ++part) {
        // The ends run on from part to part, and an absent part repeats the end before it.
        // BYHOUR=9,17;BYMONTH=3 gives values 9, 17, 3 and ends 0, 0, 2, 2, 2, 2, 2, 3, 3. With
        // duplicates gone, the ranges hold the total to a few thousand, within uint16_t.
        rule.values.insert(rule.values.end(), parts[part].begin(), parts[part].end());
        total += parts[part].size();
        rule.ends[part] = uint16_t(total);
    }
    rule.values.shrink_to_fit();
    *problem = RuleProblem::None;
    return rule;
}

} // namespace pim::recurrence
