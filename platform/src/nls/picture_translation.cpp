/*
 * Rewrites an ICU pattern as a Windows picture in one pass from left to right. windowsPicture
 * copies quoted text unchanged and hands each run of one letter to translateField, whose empty
 * answer means the field is dropped. A flag remembers the drop, so that blanks on both sides of
 * the field disappear.
 */
#include "nls/picture_translation.h"

namespace wce::nls {

namespace {

std::u16string repeat(char16_t letter, size_t count) { return std::u16string(count, letter); }

// The Windows element for an ICU field, or an empty text to drop it.
std::u16string translateField(char16_t letter, size_t count) {
    const size_t upTo2 = count < 2 ? count : 2;
    switch (letter) {
    case u'a':
    case u'b':
    case u'B':
        // Only the plain AM/PM field has a Windows element; the other day periods are dropped.
        return letter == u'a' ? u"tt" : u"";
    case u'h':
    case u'K':
        return repeat(u'h', upTo2);
    case u'H':
    case u'k':
        return repeat(u'H', upTo2);
    case u'm':
    case u's':
    case u'd':
        return repeat(letter, upTo2);
    case u'y':
    case u'u':
        // A single "y" is the full year in ICU but a short one in a Windows picture, so everything
        // except "yy" becomes "yyyy".
        return count == 2 ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
        // Four letters, the full name, is the longest form, so ICU's narrow "MMMMM" also becomes
        // "MMMM".
        return repeat(u'M', count < 4 ? count : 4);
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd" : u"ddd";
    case u'G':
        return u"gg";
    default:
        return u"";
    }
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

} // namespace

std::u16string windowsPicture(const std::u16string& icuPattern) {
    std::u16string out;
    bool dropped = false;
    for (size_t i = 0; i < icuPattern.size();) {
        const char16_t c = icuPattern[i];
        if (c == u'\'') {
            const size_t start = i++;
            while (i < icuPattern.size()) {
                if (icuPattern[i] == u'\'') {
                    // A doubled quote is part of the text and does not end it.
                    if (i + 1 < icuPattern.size() && icuPattern[i + 1] == u'\'')
                        i += 2;
                    else
                        break;
                } else {
                    ++i;
                }
            }
            if (i < icuPattern.size()) ++i;
            out += icuPattern.substr(start, i - start);
            continue;
        }
        if (isAsciiLetter(c)) {
            size_t count = 0;
            while (i < icuPattern.size() && icuPattern[i] == c)
                ++i, ++count;
            const std::u16string field = translateField(c, count);
            if (field.empty()) {
                // Removes the blanks before the field: "HH:mm:ss zzzz" ends as "HH:mm:ss". The
                // flag set below handles those after it, so "zzzz HH:mm" becomes "HH:mm".
                while (!out.empty() && out.back() == u' ')
                    out.pop_back();
                dropped = true;
            } else {
                out += field;
                dropped = false;
            }
            continue;
        }
        // CLDR writes no-break spaces ("h:mm:ss\u202Fa") where Windows
        // pictures have a plain blank.
        const char16_t blank = c == u'\u00A0' || c == u'\u202F' ? u' ' : c;
        // Blanks that only separated a dropped field go with it.
        if (!(dropped && blank == u' ')) {
            out += blank;
            dropped = false;
        }
        ++i;
    }
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

} // namespace wce::nls
