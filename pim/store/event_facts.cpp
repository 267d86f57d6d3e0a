/*
 * Reads the start of a simple VEVENT and an upper bound of its length straight from the text,
 * without libical. eventFacts visits the content lines and gives up at the first one it does not
 * fully recognise, which leaves the event not plain. The helpers are therefore strict: each
 * accepts a narrow form and refuses the rest, even where the rest may be valid. Loosening one of
 * them means vouching that libical would read the same value.
 */
#include "store/event_facts.h"

#include <algorithm>
#include <optional>

#include "store/civil_time.h"
#include "store/component_scan.h"

namespace pim {

namespace {

// Offsets of real zones lie within a day and a half of each other; a length
// worked out from wall times as written is that far from the exact one.
constexpr int64_t kWrittenSlack = 3 * kSecondsPerDay;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leaves value untouched unless all count characters are digits.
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

struct WrittenTime {
    int64_t wall = 0;
    bool isDate = false;
    bool isUtc = false;
};

// DATE (YYYYMMDD) or DATE-TIME (YYYYMMDDTHHMMSS, Z for UTC) of ordinary
// years with every field in range; anything else is left to libical.
std::optional<WrittenTime> writtenTime(std::string_view text) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, &year) || !digits(text, 4, 2, &month) || !digits(text, 6, 2, &day))
        return std::nullopt;
    WrittenTime time;
    // The length decides the form: 8 characters for a date, 15 for a date with time, 16 with the
    // closing Z.
    if (text.size() == 8) {
        time.isDate = true;
    } else {
        if (text.size() < 15 || text.size() > 16 || text[8] != 'T') return std::nullopt;
        if (!digits(text, 9, 2, &hour) || !digits(text, 11, 2, &minute) || !digits(text, 13, 2, &second))
            return std::nullopt;
        if (text.size() == 16) {
            if (text[15] != 'Z') return std::nullopt;
            time.isUtc = true;
        }
    }
    if (year < 1601 || year > 2999 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // A day past the end of its month rolls over in the conversion and comes back different:
    // 2024-02-30 returns as 1 March, so it is refused.
    if (civilFromDays(daysFromCivil(year, month, day)).day != day) return std::nullopt;
    time.wall = wallSeconds(year, month, day, hour, minute, second);
    return time;
}

// [+-]P followed by weeks, or days and/or a time part, each a number and its
// letter in order.
std::optional<int64_t> writtenDuration(std::string_view text) {
    size_t at = 0;
    int64_t sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
    if (at >= text.size() || text[at++] != 'P') return std::nullopt;
    auto number = [&](int64_t* value) {
        size_t start = at;
        *value = 0;
        // At most seven digits are taken, which keeps the sums far from overflow. An eighth digit
        // then stands where a unit letter is expected, and the duration is refused.
        while (at < text.size() && isDigit(text[at]) && at - start < 7)
            *value = *value * 10 + (text[at++] - '0');
        return at > start;
    };
    int64_t seconds = 0, value = 0;
    bool any = false;
    if (at < text.size() && text[at] != 'T') {
        if (!number(&value) || at >= text.size()) return std::nullopt;
        if (text[at] == 'W') {
            ++at;
            // Weeks stand alone: P2W is 1209600 seconds, while P2W1D is refused because text
            // remains.
            return at == text.size() ? std::optional<int64_t>(sign * value * 7 * kSecondsPerDay)
                                     : std::nullopt;
        }
        if (text[at++] != 'D') return std::nullopt;
        seconds = value * kSecondsPerDay;
        any = true;
    }
    if (at < text.size()) {
        if (text[at++] != 'T') return std::nullopt;
        const char units[] = {'H', 'M', 'S'};
        const int64_t scale[] = {3600, 60, 1};
        // The search for a unit starts after the last one used, so units may be left out but not
        // repeated or reordered. PT1H30S gives 3630, and PT1M2H is refused.
        int next = 0;
        bool anyTime = false;
        while (at < text.size()) {
            if (!number(&value) || at >= text.size()) return std::nullopt;
            int unit = next;
            while (unit < 3 && units[unit] != text[at])
                ++unit;
            if (unit == 3) return std::nullopt;
            ++at;
            seconds += value * scale[unit];
            next = unit + 1;
            anyTime = true;
        }
        // A T with nothing after it is refused, as is a bare P further down. P1DT2H passes both
        // tests and gives 86400 + 7200 = 93600.
        if (!anyTime) return std::nullopt;
        any = true;
    }
    if (!any) return std::nullopt;
    return sign * seconds;
}

// Printable ASCII and well-formed UTF-8 of at most four bytes; no control
// characters.
bool cleanText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        // Refuses stray continuation bytes, C0 and C1, which could only begin overlong forms,
        // leads above F4, which lie beyond Unicode, and a sequence cut off by the end of the text.
        if (extra == 0 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Backslash escapes of TEXT values, the four RFC 5545 knows.
bool plainEscapes(std::string_view value) {
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') continue;
        // Stepping over the escaped character keeps pairs together: two backslashes and an n are
        // an escaped backslash and a plain n. A lone backslash at the end is refused.
        if (++i >= value.size()) return false;
        const char c = value[i];
        if (c != '\\' && c != ';' && c != ',' && c != 'n' && c != 'N') return false;
    }
    return true;
}

// The views point into the line given to splitLine and last no longer than it does.
struct ContentLine {
    std::string_view name;
    std::string_view value;
    std::string_view tzid;
    std::string_view valueType;
    bool otherParameters = false;
};

// NAME[;TZID=...][;VALUE=...]:value with a name of capitals, digits and
// dashes and no quoted parameter.
std::optional<ContentLine> splitLine(std::string_view text) {
    ContentLine line;
    size_t at = 0;
    while (at < text.size() && ((text[at] >= 'A' && text[at] <= 'Z') || isDigit(text[at]) || text[at] == '-'))
        ++at;
    if (at == 0 || at >= text.size()) return std::nullopt;
    line.name = text.substr(0, at);
    // The scan below stops at a semicolon or colon inside the text or gives up, so text[at] is
    // always in range here.
    while (text[at] == ';') {
        const size_t start = ++at;
        while (at < text.size() && text[at] != ';' && text[at] != ':' && text[at] != '"' && text[at] != ',')
            ++at;
        if (at >= text.size() || text[at] == '"' || text[at] == ',') return std::nullopt;
        const std::string_view parameter = text.substr(start, at - start);
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos || equals + 1 == parameter.size()) return std::nullopt;
        const std::string_view key = parameter.substr(0, equals);
        // A second TZID or VALUE falls through to otherParameters, which the callers refuse, so a
        // repeated parameter cannot silently win or lose.
        if (key == "TZID" && line.tzid.empty())
            line.tzid = parameter.substr(equals + 1);
        else if (key == "VALUE" && line.valueType.empty())
            line.valueType = parameter.substr(equals + 1);
        else
            line.otherParameters = true;
    }
    if (text[at] != ':') return std::nullopt;
    line.value = text.substr(at + 1);
    if (line.value.empty()) return std::nullopt;
    return line;
}

bool isTextProperty(std::string_view name) {
    return name == "UID" || name == "SUMMARY" || name == "DESCRIPTION" || name == "LOCATION" ||
           name == "COMMENT";
}

bool isStampProperty(std::string_view name) {
    return name == "DTSTAMP" || name == "CREATED" || name == "LAST-MODIFIED";
}

// These make an event a series or an override, whose instances cannot be told from its own start
// and length.
bool isRecurrenceProperty(std::string_view name) {
    return name == "RRULE" || name == "RDATE" || name == "EXDATE" || name == "EXRULE" ||
           name == "RECURRENCE-ID";
}

} // namespace

// The visitor's "return ok = ..." does two things: it records the verdict and, when false, ends
// the scan. knownZone is asked about the TZID of a start or end. When the event is not plain,
// facts is returned before any field is set.
EventFacts eventFacts(std::string_view component, const std::function<bool(const std::string&)>& knownZone) {
    EventFacts facts;
    bool ok = true;
    int lineIndex = 0;
    int starts = 0, ends = 0, durations = 0;
    std::optional<WrittenTime> start, end;
    std::optional<int64_t> duration;
    forEachContentLine(component, [&](std::string_view text) {
        ++lineIndex;
        // Compared exactly, so an event opened in small letters or with blanks at the end is not
        // plain, although splitComponents accepts it.
        if (lineIndex == 1) return ok = text == "BEGIN:VEVENT";
        if (!cleanText(text)) return ok = false;
        std::optional<ContentLine> line = splitLine(text);
        if (!line) return ok = false;
        // Nothing nests in a plain event, so the one END is its last line.
        if (line->name == "END") return ok = line->value == "VEVENT";
        if (line->name == "BEGIN" || isRecurrenceProperty(line->name)) return ok = false;
        if (isTextProperty(line->name)) {
            return ok = !line->otherParameters && line->tzid.empty() && line->valueType.empty() &&
                        plainEscapes(line->value);
        }
        if (line->name.substr(0, 2) == "X-") {
            // Names beginning with X-LIC- are libical's own, so they are left to it; other X-
            // properties pass with any value that is not empty.
            return ok = line->name.substr(0, 6) != "X-LIC-" && !line->otherParameters && line->tzid.empty() &&
                        line->valueType.empty();
        }
        if (isStampProperty(line->name)) {
            return ok = !line->otherParameters && line->tzid.empty() && line->valueType.empty() &&
                        writtenTime(line->value) && !writtenTime(line->value)->isDate;
        }
        if (line->name == "SEQUENCE" || line->name == "PRIORITY") {
            if (line->otherParameters || !line->tzid.empty() || !line->valueType.empty()) return ok = false;
            // Nine digits fit a 32-bit integer whatever they are; signs are refused.
            return ok = line->value.size() <= 9 &&
                        std::all_of(line->value.begin(), line->value.end(), isDigit);
        }
        if (line->name == "DURATION") {
            if (line->otherParameters || !line->tzid.empty() || !line->valueType.empty()) return ok = false;
            duration = writtenDuration(line->value);
            ++durations;
            return ok = duration.has_value();
        }
        if (line->name == "DTSTART" || line->name == "DTEND") {
            if (line->otherParameters) return ok = false;
            std::optional<WrittenTime> time = writtenTime(line->value);
            if (!time) return ok = false;
            const bool wantDate = line->valueType == "DATE";
            if (!line->valueType.empty() && !wantDate && line->valueType != "DATE-TIME") return ok = false;
            // The written form and the declared type have to agree: DTSTART:20240501 without
            // VALUE=DATE is refused, and so is a date-time declared as a date.
            if (time->isDate != wantDate) return ok = false;
            // A zone makes sense only for a local date-time, so TZID on a date or a UTC time is
            // refused, as is a zone the caller does not know.
            if (!line->tzid.empty() && (time->isDate || time->isUtc || !knownZone(std::string(line->tzid))))
                return ok = false;
            (line->name == "DTSTART" ? start : end) = time;
            ++(line->name == "DTSTART" ? starts : ends);
            return true;
        }
        // A property not handled above, STATUS or ATTENDEE for instance, makes the event not
        // plain.
        return ok = false;
    });
    // Repeated properties overwrite the earlier value during the scan and are caught here by their
    // counts. Exactly one DTSTART also guarantees that start holds a value below.
    if (!ok || starts != 1 || ends > 1 || durations > 1) return facts;
    facts.plain = true;
    // The wall time as written, whatever its zone; no conversion takes place.
    facts.writtenStart = start->wall;
    int64_t length = 0;
    // Start and end may be in different zones, hence the slack on their difference. 09:00 to 10:00
    // on one day gives 3600 + 259200, and with the two days added below, 435600.
    if (end)
        length = end->wall - start->wall + kWrittenSlack;
    else if (duration)
        length = *duration + 3600;
    else if (start->isDate)
        length = kSecondsPerDay;
    // A negative length counts as zero: -PT2H gives -7200 + 3600, so longest is 172800. A date
    // with neither end nor duration gives 86400 + 172800 = 259200.
    facts.longest = std::max<int64_t>(length, 0) + 2 * kSecondsPerDay;
    return facts;
}

} // namespace pim
