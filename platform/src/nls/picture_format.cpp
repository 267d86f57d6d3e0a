/*
 * Writes a time or date by splitting a picture into tokens and asking a callback for the text of
 * each element. formatTime and formatDate check the SYSTEMTIME, choose the caller's picture or the
 * locale's own, tokenize it with their own set of letters and let render join the pieces. A
 * refused value sets *error and leaves *out alone. No state is kept between calls; names and
 * markers come from the LocaleTexts passed in.
 */
#include "nls/picture_format.h"

#include <unicode/utf16.h>
#include <winerror.h>
#include <winnls.h>

#include <vector>

#include "ole/civil_days.h"

namespace wce::nls {

namespace {

// Either an element, described by letter and count, or literal text with letter 0; the fields of
// the other kind stay empty.
struct Token {
    char16_t letter = 0; // 0 for literal text
    size_t count = 0;
    std::u16string literal;
};

// Splits a picture into elements (runs of one element letter) and literal
// text. '...' quotes literal text and '' is a quote, inside quotes or not; an
// unclosed quote runs to the end.
std::vector<Token> tokenize(const std::u16string& picture, const char16_t* letters) {
    auto isLetter = [letters](char16_t c) {
        for (const char16_t* p = letters; *p; ++p)
            if (*p == c) return true;
        return false;
    };
    std::vector<Token> tokens;
    auto literal = [&tokens](char16_t c) {
        // Neighbouring literal characters, quoted or not, join into one token, so render can keep
        // or drop a separator as a whole.
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{});
        tokens.back().literal += c;
    };
    for (size_t i = 0; i < picture.size();) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                literal(u'\'');
                i += 2;
                continue;
            }
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != u'\'') {
                    literal(picture[i]);
                } else if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                    literal(u'\'');
                    ++i;
                } else {
                    break;
                }
            }
            // Steps over the closing quote. After an unclosed quote i ends one past the size,
            // which the loop condition still catches.
            ++i;
            continue;
        }
        if (isLetter(c)) {
            // A run ends where the letter changes, so "HHmm" becomes two elements without literal
            // text between them.
            Token element{c, 0, {}};
            while (i < picture.size() && picture[i] == c)
                ++i, ++element.count;
            tokens.push_back(element);
            continue;
        }
        literal(c);
        ++i;
    }
    return tokens;
}

void appendNumber(std::u16string* out, unsigned value, size_t minimumDigits) {
    // Digits are produced last one first and then written out backwards: 7 with two digits is
    // stored as "7", "0" and appended as "07". The loop runs once even for 0. minimumDigits must
    // stay within the array; the callers here ask for at most 2.
    char16_t digits[12];
    size_t length = 0;
    do {
        digits[length++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    while (length < minimumDigits)
        digits[length++] = u'0';
    while (length)
        *out += digits[--length];
}

// Writes the picture's elements through `element`, which returns false for an
// element that is left out. A left-out element takes the separator before it
// along; when nothing precedes it, the separator after it goes instead, so
// "ss:mm:HH" without seconds reads "mm:HH".
template <class Element> std::u16string render(const std::vector<Token>& tokens, Element element) {
    std::u16string out;
    // Literal text waits here until the next element is known to be written. For "h:mm:ss tt"
    // without seconds the second ":" is cleared with the "ss", the blank then waits for the
    // marker, and the result reads like "3:05 PM".
    std::u16string pending;
    bool anyWritten = false;
    bool skipSeparator = false;
    for (const Token& token : tokens) {
        if (token.letter == 0) {
            if (!skipSeparator) pending += token.literal;
            continue;
        }
        std::u16string value;
        if (!element(token, &value)) {
            pending.clear();
            // Only while nothing has been written does the separator behind a left-out element go
            // as well; later on, the one before it has already gone.
            skipSeparator = !anyWritten;
            continue;
        }
        out += pending;
        pending.clear();
        out += value;
        anyWritten = true;
        skipSeparator = false;
    }
    // Literal text after the last element has nothing to wait for and is kept.
    return out + pending;
}

} // namespace

bool formatTime(const LocaleTexts& locale, DWORD flags, const SYSTEMTIME& time, const WCHAR* picture,
                std::u16string* out, DWORD* error) {
    if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    const std::u16string text = picture ? std::u16string(picture) : locale.timeFormat;
    // Leaving out the minutes leaves out the seconds too.
    const bool noSeconds = flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS);
    const bool noMinutes = flags & TIME_NOMINUTESORSECONDS;
    const bool noMarker = flags & TIME_NOTIMEMARKER;
    const bool force24 = flags & TIME_FORCE24HOURFORMAT;
    const std::u16string& marker = time.wHour < 12 ? locale.am : locale.pm;

    *out = render(tokenize(text, u"hHmst"), [&](const Token& token, std::u16string* value) {
        const size_t digits = token.count >= 2 ? 2 : 1;
        switch (token.letter) {
        case u'h':
            if (!force24) {
                // Hours 0 and 12 both show as 12, and 15 shows as 3. With the 24-hour flag the
                // case falls through and writes 15; the marker is governed by its own flag.
                appendNumber(value, time.wHour % 12 == 0 ? 12 : time.wHour % 12, digits);
                return true;
            }
            [[fallthrough]];
        case u'H':
            appendNumber(value, time.wHour, digits);
            return true;
        case u'm':
            if (noMinutes) return false;
            appendNumber(value, time.wMinute, digits);
            return true;
        case u's':
            if (noSeconds) return false;
            appendNumber(value, time.wSecond, digits);
            return true;
        default: // t
            // A single "t" takes the first character of the marker, two units when it is a
            // surrogate pair. The empty test comes first because marker[0] is inspected.
            if (noMarker) return false;
            *value = token.count >= 2 || marker.empty() ? marker
                                                        : marker.substr(0, U16_IS_LEAD(marker[0]) ? 2 : 1);
            return true;
        }
    });
    return true;
}

bool formatDate(const LocaleTexts& locale, DWORD flags, const SYSTEMTIME& date, const WCHAR* picture,
                std::u16string* out, DWORD* error) {
    // The month is tested first because daysInMonth uses it as an array index.
    if (date.wMonth < 1 || date.wMonth > 12 || date.wDay < 1 ||
        date.wDay > civil::daysInMonth(date.wYear, date.wMonth)) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    const std::u16string text =
        picture ? std::u16string(picture) : (flags & DATE_LONGDATE ? locale.longDate : locale.shortDate);
    const std::vector<Token> tokens = tokenize(text, u"dMyg");
    // A month name beside a day number takes the form the language uses
    // there ("5. listopadu", "5 ноября"); alone it is the nominative.
    bool withDay = false;
    // Found before rendering, because the day may follow the month, as in "MMMM d". Three or more
    // "d" are a weekday name and do not count.
    for (const Token& token : tokens)
        withDay = withDay || (token.letter == u'd' && token.count <= 2);
    // 1970-01-01 is day 0: dayOfWeek gives 4, and (4 + 6) % 7 = 3 is Thursday in the Monday-first
    // arrays.
    const int64_t days = civil::daysFromCivil(date.wYear, date.wMonth, date.wDay);
    // Day names are stored Monday first; SYSTEMTIME counts from Sunday.
    const unsigned weekday = (civil::dayOfWeek(days) + 6) % 7;

    *out = render(tokens, [&](const Token& token, std::u16string* value) {
        switch (token.letter) {
        case u'd':
            if (token.count <= 2)
                appendNumber(value, date.wDay, token.count);
            else
                *value = token.count == 3 ? locale.abbrevDays[weekday] : locale.days[weekday];
            return true;
        case u'M':
            if (token.count <= 2)
                appendNumber(value, date.wMonth, token.count);
            else if (token.count == 3)
                *value = locale.abbrevMonths[date.wMonth - 1];
            else
                *value = withDay ? locale.monthsInDate[date.wMonth - 1] : locale.months[date.wMonth - 1];
            return true;
        case u'y':
            // 2008 is "08" for "yy" and "8" for "y"; three or more letters give the full year.
            if (token.count <= 2)
                appendNumber(value, date.wYear % 100, token.count);
            else
                appendNumber(value, date.wYear, 1);
            return true;
        default: // g
            *value = locale.era;
            return true;
        }
    });
    return true;
}

} // namespace wce::nls
