/*
 * Turns a POSIX TZ rule into an ICU SimpleTimeZone in one pass over the text. posixRuleZone drives
 * a RuleReader: the standard name and offset first, then, if text is left, the summer name, an
 * optional offset and the two changes, with defaults for parts left out. The reader only moves
 * forward, so its calls must follow the order of the rule. A fault ends the parse with a null
 * zone.
 */
#include "posix_zone.h"

#include <cctype>

#include <unicode/simpletz.h>
#include <unicode/unistr.h>

namespace wce::clock {

namespace {

constexpr int kHour = 3600;

// Reads the rule from left to right; each reader is false at a fault, which
// problem_ names.
class RuleReader {
public:
    explicit RuleReader(const std::string& text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Keeps only the first fault, so a precise message survives when an outer reader fails again
    // with a broader one. The result is false so that a reader can return it directly.
    bool fail(const std::string& what) {
        if (problem_.empty()) problem_ = what + " at '" + text_.substr(at_) + "'";
        return false;
    }
    const std::string& problem() const { return problem_; }

    // "CET", or "<+0330>" for a name of other characters.
    bool name(std::string* out) {
        const size_t start = at_;
        if (take('<')) {
            while (at_ < text_.size() && text_[at_] != '>')
                ++at_;
            // For "<+0330>" read from 0, at_ is 7 after the '>', so 7 - 0 - 2 = 5 characters are
            // copied: "+0330".
            if (!take('>')) return fail("an unclosed <name>");
            *out = text_.substr(start + 1, at_ - start - 2);
        } else {
            while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])))
                ++at_;
            *out = text_.substr(start, at_ - start);
        }
        if (out->size() < 3) return fail("a zone abbreviation of at least 3 letters expected");
        return true;
    }

    // [+-]hh[:mm[:ss]] in seconds, hours up to MAX_HOURS.
    bool clock(int maxHours, int* seconds) {
        const bool negative = take('-');
        if (!negative) take('+');
        int parts[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !take(':')) break;
            if (!number(i == 0 ? maxHours : 59, &parts[i])) return fail("hh[:mm[:ss]] expected");
        }
        *seconds = (negative ? -1 : 1) * (parts[0] * kHour + parts[1] * 60 + parts[2]);
        return true;
    }

    bool number(int max, int* value) {
        const size_t start = at_;
        *value = 0;
        // Three digits at most keep the value below 1000, clear of overflow; a fourth is left for
        // the next reader.
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && at_ - start < 3)
            *value = *value * 10 + (text_[at_++] - '0');
        return at_ > start && *value <= max;
    }

private:
    // A reference, not a copy: the text must outlive the reader.
    const std::string& text_;
    size_t at_ = 0;
    std::string problem_;
};

// One change of the rule: the month (0-11), ICU's day and day of week, and
// the wall-clock time in milliseconds.
struct Change {
    int month = 0;
    int day = 0;       // Mm.w.d: the week, 1-4 or -1 for the last; Jn: the day of the month
    int dayOfWeek = 0; // 1 (Sunday) to 7; 0 for a day of the month
    int milliseconds = 2 * kHour * 1000;
};

// "Mm.w.d[/time]" or "Jn[/time]".
bool readChange(RuleReader& reader, Change* change) {
    int month = 0, week = 0, weekday = 0;
    if (reader.take('M')) {
        // ICU counts months from 0 and weekdays from 1, and takes -1 as the last such weekday:
        // M10.5.0 becomes month 9, day -1, day of week 1. The time already in change is carried
        // over as the default.
        if (!reader.number(12, &month) || month < 1 || !reader.take('.') || !reader.number(5, &week) ||
            week < 1 || !reader.take('.') || !reader.number(6, &weekday))
            return reader.fail("Mm.w.d expected (month 1-12, week 1-5, day 0-6)");
        *change = {month - 1, week == 5 ? -1 : week, weekday + 1, change->milliseconds};
    } else if (reader.take('J')) {
        int day = 0;
        if (!reader.number(365, &day) || day < 1) return reader.fail("Jn expected (day 1-365)");
        // Jn does not count 29 February, so February has 28 days here: J60 goes 60 - 31 - 28 = 1
        // with m at 2, which is 1 March.
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int m = 0;
        while (day > kDays[m])
            day -= kDays[m++];
        *change = {m, day, 0, change->milliseconds};
    } else {
        return reader.fail("a change as Mm.w.d or Jn expected (the zero-based day of the year is not taken)");
    }
    if (reader.take('/')) {
        int seconds = 0;
        // The wide hour limit lets 25 to 167 hours reach this check and get its message. Checking
        // the total also refuses 24:30, which an hour limit of 24 would pass.
        if (!reader.clock(167, &seconds) || seconds < 0 || seconds > 24 * kHour)
            return reader.fail("a change time of 0 to 24 hours expected");
        change->milliseconds = seconds * 1000;
    }
    return true;
}

} // namespace

std::unique_ptr<icu::TimeZone> posixRuleZone(const std::string& text, std::string* why) {
    RuleReader reader(text);
    std::string standardName, summerName;
    int standardWest = 0;
    // Takes the reader's fault (its false) as the reason.
    auto refuse = [&](bool) -> std::unique_ptr<icu::TimeZone> {
        if (why) *why = reader.problem();
        return nullptr;
    };
    if (!reader.name(&standardName) || !reader.clock(24, &standardWest)) return refuse(false);
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(text);
    // POSIX offsets count westward and ICU's eastward, hence the sign change: "JST-9" is -32400
    // seconds west, a raw offset of 32400000 ms.
    if (reader.atEnd()) return std::make_unique<icu::SimpleTimeZone>(-standardWest * 1000, id);

    if (!reader.name(&summerName)) return refuse(false);
    // One hour ahead unless the rule gives an offset: for "CET-1CEST", -3600 - 3600 = -7200.
    int summerWest = standardWest - kHour;
    // Without changes, the United States' rules (as glibc's posixrules,
    // America/New_York, gives them).
    Change start{2, 2, 1, 2 * kHour * 1000}, end{10, 1, 1, 2 * kHour * 1000};
    if (!reader.atEnd() && !reader.take(',')) {
        if (!reader.clock(24, &summerWest)) return refuse(false);
        if (!reader.atEnd() && !reader.take(',')) return refuse(reader.fail("',' and the changes expected"));
    }
    if (!reader.atEnd()) {
        if (!readChange(reader, &start) || !reader.take(',') || !readChange(reader, &end))
            return refuse(reader.fail("',' and the end of summer time expected"));
        if (!reader.atEnd()) return refuse(reader.fail("nothing more expected"));
    }
    const int savings = (standardWest - summerWest) * 1000;
    // "IST-1GMT0" ends here: (-3600 - 0) * 1000 is negative.
    if (savings <= 0) return refuse(reader.fail("summer time ahead of standard time expected"));
    UErrorCode status = U_ZERO_ERROR;
    // WALL_TIME reads each change on the clock in force before it, so the end is given in summer
    // time.
    auto zone = std::make_unique<icu::SimpleTimeZone>(
        -standardWest * 1000, id, static_cast<int8_t>(start.month), static_cast<int8_t>(start.day),
        static_cast<int8_t>(start.dayOfWeek), start.milliseconds, icu::SimpleTimeZone::WALL_TIME,
        static_cast<int8_t>(end.month), static_cast<int8_t>(end.day), static_cast<int8_t>(end.dayOfWeek),
        end.milliseconds, icu::SimpleTimeZone::WALL_TIME, savings, status);
    if (U_FAILURE(status)) {
        if (why) *why = std::string("ICU refuses the rule: ") + u_errorName(status);
        return nullptr;
    }
    return zone;
}

} // namespace wce::clock
