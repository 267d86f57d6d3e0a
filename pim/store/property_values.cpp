/*
 * Reads the text of property values into times, durations, integers and plain text. The readers
 * that can fail return nullopt and put a sentence quoting the value in *problem; on success they
 * leave *problem alone. Each of those accepts a value only if it has used up the whole text, so
 * trailing characters are an error. readText has no failure case.
 */
#include "store/property_values.h"

#include <cstdint>

#include "store/recurrence/calendar_days.h"

namespace pim {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly count digits from at. *value is written on success alone, and a text that is too
// short fails before any character is read.
bool digits(std::string_view text, size_t at, size_t count, int* value) {
    if (at + count > text.size()) return false;
    int result = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return false;
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

} // namespace

std::string quotedValue(std::string_view text, size_t shown) {
    return "\"" + std::string(text.substr(0, shown)) + (text.size() > shown ? "...\"" : "\"");
}

std::optional<WrittenTime> readWrittenTime(std::string_view text, std::string* problem) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    WrittenTime time;
    bool formed = digits(text, 0, 4, &year) && digits(text, 4, 2, &month) && digits(text, 6, 2, &day);
    if (formed && text.size() == 8) {
        time.isDate = true;
    } else if (formed) {
        // The length is tested before text[8] and text[15] are read, and && keeps that order.
        // Sixteen characters are accepted only with a final 'Z', so the length alone settles isUtc
        // below.
        formed = (text.size() == 15 || text.size() == 16) && text[8] == 'T' && digits(text, 9, 2, &hour) &&
                 digits(text, 11, 2, &minute) && digits(text, 13, 2, &second) &&
                 (text.size() == 15 || text[15] == 'Z');
        time.isUtc = text.size() == 16;
    }
    if (!formed) {
        *problem = quotedValue(text) + " is not a date or a date-time";
        return std::nullopt;
    }
    // A leap second is the last second of its minute: wall clocks have none.
    if (second == 60) second = 59;
    // The month is checked before daysInMonth is asked about it, so that call gets 1 to 12. For
    // 20230229 it gives 28, and day 29 is refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
        day > recurrence::daysInMonth(year, month)) {
        *problem = quotedValue(text) + std::string(kNoSuchTime);
        return std::nullopt;
    }
    time.year = year;
    time.wall = wallSeconds(year, month, day, hour, minute, second);
    return time;
}

// Calendar days and exact seconds are kept apart, and the sign goes to both: "-P1DT2H" gives -1
// day and -7200 seconds.
std::optional<Duration> readDuration(std::string_view text, std::string* problem) {
    size_t at = 0;
    int64_t sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
    auto fail = [&]() -> std::optional<Duration> {
        *problem = quotedValue(text) + " is not a duration";
        return std::nullopt;
    };
    if (at >= text.size() || text[at++] != 'P') return fail();
    // Up to nine digits a number: far beyond any real length, and no overflow.
    auto number = [&](int64_t* value) {
        // Succeeds only if a character follows the digits, so callers may read text[at] as the
        // unit without a check. A tenth digit is left standing there, matches no unit and fails
        // the duration.
        const size_t start = at;
        *value = 0;
        while (at < text.size() && isDigit(text[at]) && at - start < 9)
            *value = *value * 10 + (text[at++] - '0');
        return at > start && at < text.size();
    };
    Duration duration;
    int64_t value = 0;
    bool any = false;
    if (at < text.size() && text[at] != 'T') {
        if (!number(&value)) return fail();
        if (text[at] == 'W') {
            // Weeks stand alone: "P1W2D" is refused because text remains after the 'W'.
            if (++at != text.size()) return fail();
            duration.nominalDays = sign * value * 7;
            return duration;
        }
        if (text[at++] != 'D') return fail();
        duration.nominalDays = sign * value;
        any = true;
    }
    if (at < text.size()) {
        if (text[at++] != 'T') return fail();
        const char units[] = {'H', 'M', 'S'};
        const int64_t scale[] = {3600, 60, 1};
        // The search for a unit starts behind the last one found, which enforces the order and
        // forbids repeats. "PT1H5S" passes by skipping 'M'; in "PT1M2H" the search starts at 'S'
        // and finds no 'H'.
        int next = 0;
        bool anyTime = false;
        while (at < text.size()) {
            if (!number(&value)) return fail();
            int unit = next;
            while (unit < 3 && units[unit] != text[at])
                ++unit;
            if (unit == 3) return fail();
            ++at;
            duration.exactSeconds += sign * value * scale[unit];
            next = unit + 1;
            anyTime = true;
        }
        // Refuses a 'T' with nothing after it, as in "PT" or "P1DT". The test of any below does
        // the same for a bare "P".
        if (!anyTime) return fail();
        any = true;
    }
    if (!any) return fail();
    return duration;
}

std::string readText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Apart from n and N, an escaped character stands for itself: "\," gives a comma and "\\"
        // one backslash.
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

std::optional<int64_t> readInteger(std::string_view text, std::string* problem) {
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    const size_t first = at;
    int64_t value = 0;
    // Stops as soon as the value passes INT32_MAX, so the 64-bit sum cannot overflow however many
    // digits follow. The test below then refuses the value.
    for (; at < text.size() && isDigit(text[at]) && value <= INT32_MAX; ++at)
        value = value * 10 + (text[at] - '0');
    // at > first refuses an empty text and a lone sign.
    if (at == text.size() && at > first && value <= INT32_MAX) return negative ? -value : value;
    *problem = quotedValue(text) + " is not an integer";
    return std::nullopt;
}

} // namespace pim
