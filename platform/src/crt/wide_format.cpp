/*
 * Turns a printf-style format and its arguments into UTF-16 text. formatWide copies literal
 * characters and, at a '%', has parseSpec read the directive into a Spec, whose conversion letter
 * picks the helper that appends the result. The helpers share one output string and one argument
 * list, so each has to take the argument type its directive calls for, or later directives read
 * the wrong values. Numbers go through the narrow snprintf, save for two quick paths, and are
 * widened afterwards; pointers, strings and characters are padded by pad.
 */
#include "crt/wide_format.h"

#include <winnls.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace wce::crt {

namespace {

// One parsed directive. A negative width or precision means none was given, which differs from an
// explicit 0.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    // Integers treat Long like Default, as both are 32 bits; the difference counts for %S and %C,
    // where Long selects a wide argument.
    enum class Size { Default, Short, Long, LongLong, Pointer, LongDouble, Wide } size = Size::Default;
    char16_t conversion = 0;
};

bool has(const std::string& flags, char flag) { return flags.find(flag) != std::string::npos; }

void appendAscii(std::u16string* out, const char* text) {
    // Going through unsigned char keeps a byte above 127 from being sign-extended into 0xFFxx.
    for (; *text; ++text)
        *out += char16_t(static_cast<unsigned char>(*text));
}

// Converts in two calls, the first only measuring. The explicit length means no terminator is
// needed or counted. A failed conversion gives an empty text.
std::u16string fromAnsi(const char* text, size_t length) {
    std::u16string wide;
    // MultiByteToWideChar treats a length of 0 as an error, so empty input is answered here.
    if (length == 0) return wide;
    const int size = MultiByteToWideChar(CP_ACP, 0, text, int(length), nullptr, 0);
    if (size <= 0) return wide;
    wide.resize(size_t(size));
    MultiByteToWideChar(CP_ACP, 0, text, int(length), wide.data(), size);
    return wide;
}

// Width counts UTF-16 units and is a minimum: longer text is never cut. With width 5, "ab" becomes
// "000ab" under '0' and "ab" plus three spaces under '-', which wins when both are set.
void pad(std::u16string* out, const std::u16string& text, const Spec& spec) {
    const size_t width = spec.width > 0 ? size_t(spec.width) : 0;
    if (text.size() >= width) {
        *out += text;
        return;
    }
    // The Windows runtime pads strings and characters with zeros as well
    // when asked to.
    const char16_t fill = has(spec.flags, '0') && !has(spec.flags, '-') ? u'0' : u' ';
    if (has(spec.flags, '-')) *out += text;
    out->append(width - text.size(), fill);
    if (!has(spec.flags, '-')) *out += text;
}

// The narrow printf directive of a spec, for the digits of numbers.
std::string directive(const Spec& spec, const char* length, char conversion) {
    // Flags "-", width 8, precision 3, length "ll" and conversion 'd' give "%-8.3lld".
    std::string text = "%" + spec.flags;
    if (spec.width >= 0) text += std::to_string(spec.width);
    if (spec.precision >= 0) text += "." + std::to_string(spec.precision);
    return text + length + conversion;
}

// The arguments must match the format's length modifier and conversion. They are held by value, so
// they can be printed a second time when the first buffer is too small.
template <class... Args> void appendPrinted(std::u16string* out, const std::string& format, Args... args) {
    char small[128];
    const int size = std::snprintf(small, sizeof small, format.c_str(), args...);
    if (size < 0) return;
    // snprintf returns the length without the terminator, so 127 characters still fit and 128 do
    // not.
    if (size_t(size) < sizeof small) {
        appendAscii(out, small);
        return;
    }
    std::string large(size_t(size) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), args...);
    appendAscii(out, large.c_str());
}

// "1.5e+01" becomes "1.5e+001".
void widenExponent(std::u16string* text, size_t from) {
    for (size_t i = from; i + 2 < text->size(); ++i) {
        const char16_t c = (*text)[i];
        if ((c == u'e' || c == u'E') && ((*text)[i + 1] == u'+' || (*text)[i + 1] == u'-')) {
            size_t digits = 0;
            while (i + 2 + digits < text->size() && (*text)[i + 2 + digits] >= u'0' &&
                   (*text)[i + 2 + digits] <= u'9')
                ++digits;
            if (digits == 2) text->insert(i + 2, 1, u'0');
            return;
        }
    }
}

// Takes the argument at its own size and widens it to 64 bits, so that one "ll" directive serves
// every size.
void formatInteger(std::u16string* out, const Spec& spec, va_list* args) {
    const char c = char(spec.conversion);
    const bool isSigned = c == 'd' || c == 'i';
    if (isSigned) {
        long long value;
        switch (spec.size) {
        case Spec::Size::Short:
            // Short arguments arrive promoted to int and are cut back here: 70000 under %hd prints
            // 4464.
            value = short(va_arg(*args, int));
            break;
        case Spec::Size::LongLong:
            value = va_arg(*args, long long);
            break;
        case Spec::Size::Pointer:
            value = va_arg(*args, intptr_t);
            break;
        default:
            value = va_arg(*args, int);
            break;
        }
        if (spec.flags.empty() && spec.width < 0 && spec.precision < 0) {
            // Plain %d, by far the most common: the digits without snprintf.
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            out->append(digits, end);
            return;
        }
        appendPrinted(out, directive(spec, "ll", c), value);
        return;
    }
    unsigned long long value;
    switch (spec.size) {
    case Spec::Size::Short:
        value = static_cast<unsigned short>(va_arg(*args, unsigned));
        break;
    case Spec::Size::LongLong:
        value = va_arg(*args, unsigned long long);
        break;
    case Spec::Size::Pointer:
        value = va_arg(*args, uintptr_t);
        break;
    default:
        // Read as unsigned before widening, so -1 under %x prints ffffffff and not sixteen digits.
        value = va_arg(*args, unsigned);
        break;
    }
    appendPrinted(out, directive(spec, "ll", c), value);
}

// Plain %f of a whole number, as a day at midnight is: its digits and six
// zeros, which is what snprintf writes for it. False, with nothing written,
// for any other number or where the C locale's decimal point is not '.'.
bool appendWholeFixed(std::u16string* out, double value) {
    constexpr double kLimit = 9.0e18; // whole numbers below it fit an unsigned long long
    // Written as a negated range test so that a NaN, which fails both comparisons, is turned away
    // too. The range is checked before the cast below relies on it.
    if (!(value > -kLimit && value < kLimit) || value != std::trunc(value)) return false;
    const char* point = std::localeconv()->decimal_point;
    if (point[0] != '.' || point[1] != 0) return false;
    char digits[32];
    char* end = digits;
    // A negative zero is written "-0.000000", as snprintf writes it.
    if (std::signbit(value)) *end++ = '-';
    // The sign is already written, so only the magnitude is converted: -3.0 becomes "-3" and then
    // "-3.000000".
    end = std::to_chars(end, digits + sizeof digits, static_cast<unsigned long long>(std::fabs(value))).ptr;
    out->append(digits, end);
    out->append(u".000000");
    return true;
}

void formatFloat(std::u16string* out, const Spec& spec, va_list* args) {
    // Marks where this number begins, so that widenExponent leaves earlier output such as a
    // literal "e+10" alone.
    const size_t start = out->size();
    const char c = char(spec.conversion);
    if (c == 'f' && spec.size == Spec::Size::Default && spec.flags.empty() && spec.width < 0 &&
        spec.precision < 0) {
        // Taken once and kept, since either way of printing needs it and a second va_arg would
        // consume the next argument.
        const double value = va_arg(*args, double);
        if (!appendWholeFixed(out, value)) appendPrinted(out, "%f", value);
        return;
    }
    if (spec.size == Spec::Size::LongDouble)
        appendPrinted(out, directive(spec, "L", c), va_arg(*args, long double));
    else
        appendPrinted(out, directive(spec, "", c), va_arg(*args, double));
    // %f has no exponent and %a writes its own after a 'p', so neither is widened.
    if (c == 'e' || c == 'E' || c == 'g' || c == 'G') widenExponent(out, start);
}

void formatPointer(std::u16string* out, const Spec& spec, va_list* args) {
    const auto value = reinterpret_cast<uintptr_t>(va_arg(*args, void*));
    char digits[32];
    // Two digits per byte: with 8-byte pointers 0x1234 prints as 0000000000001234.
    std::snprintf(digits, sizeof digits, "%0*llX", int(sizeof(void*) * 2),
                  static_cast<unsigned long long>(value));
    std::u16string text;
    appendAscii(&text, digits);
    // Only width and '-' carry over to the padding; a '0' flag is dropped, so extra width is
    // filled with spaces.
    Spec plain = spec;
    plain.flags.clear();
    if (has(spec.flags, '-')) plain.flags = "-";
    pad(out, text, plain);
}

void formatString(std::u16string* out, const Spec& spec, va_list* args) {
    // %hs is narrow, and so is %S unless 'l' or 'w' makes it wide; a plain %s is wide.
    const bool narrow =
        spec.size == Spec::Size::Short ||
        (spec.conversion == u'S' && spec.size != Spec::Size::Long && spec.size != Spec::Size::Wide);
    std::u16string text;
    if (narrow) {
        const char* value = va_arg(*args, const char*);
        if (!value) value = "(null)";
        size_t length = std::strlen(value);
        if (spec.precision >= 0 && size_t(spec.precision) < length) length = size_t(spec.precision);
        text = fromAnsi(value, length);
    } else {
        const WCHAR* value = va_arg(*args, const WCHAR*);
        if (!value) value = u"(null)";
        size_t length = 0;
        while (value[length] && (spec.precision < 0 || length < size_t(spec.precision)))
            ++length;
        text.assign(value, length);
    }
    pad(out, text, spec);
}

void formatCharacter(std::u16string* out, const Spec& spec, va_list* args) {
    const bool narrow =
        spec.size == Spec::Size::Short ||
        (spec.conversion == u'C' && spec.size != Spec::Size::Long && spec.size != Spec::Size::Wide);
    // Narrow and wide characters alike are passed promoted to int.
    const int value = va_arg(*args, int);
    std::u16string text;
    if (narrow) {
        const char byte = char(value);
        // A zero character is kept as one unit, so the result may hold embedded zeros and its
        // size, not a terminator, marks its end.
        text = byte ? fromAnsi(&byte, 1) : std::u16string(1, u'\0');
    } else {
        text.assign(1, char16_t(value));
    }
    pad(out, text, spec);
}

// Reads flags, width, precision and size after a '%'; `p` ends on the
// conversion character.
Spec parseSpec(const WCHAR*& p, va_list* args) {
    Spec spec;
    // A leading 0 is taken as a flag before the width is read, so "%08d" has flag '0' and width 8.
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
        spec.flags += char(*p++);
    if (*p == u'*') {
        spec.width = va_arg(*args, int);
        // A negative width from '*' means left-aligned: -6 acts as flag '-' with width 6.
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = -spec.width;
        }
        ++p;
    } else {
        while (*p >= u'0' && *p <= u'9')
            spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
    }
    if (*p == u'.') {
        ++p;
        // A '.' without digits means precision 0. A negative value from '*' counts as no
        // precision, since users of the field test for >= 0.
        spec.precision = 0;
        if (*p == u'*') {
            spec.precision = va_arg(*args, int);
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9')
                spec.precision = spec.precision * 10 + (*p++ - u'0');
        }
    }
    if (*p == u'h') {
        spec.size = Spec::Size::Short;
        ++p;
    } else if (*p == u'l' && p[1] == u'l') {
        // Longer prefixes are tested before their shorter forms: "ll" before "l", and "I64" and
        // "I32" before a lone "I", which is pointer-sized.
        spec.size = Spec::Size::LongLong;
        p += 2;
    } else if (*p == u'l') {
        spec.size = Spec::Size::Long;
        ++p;
    } else if (*p == u'w') {
        spec.size = Spec::Size::Wide;
        ++p;
    } else if (*p == u'L') {
        spec.size = Spec::Size::LongDouble;
        ++p;
    } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
        spec.size = Spec::Size::LongLong;
        p += 3;
    } else if (*p == u'I' && p[1] == u'3' && p[2] == u'2') {
        spec.size = Spec::Size::Long;
        p += 3;
    } else if (*p == u'I' || *p == u'z' || *p == u't') {
        spec.size = Spec::Size::Pointer;
        ++p;
    } else if (*p == u'j') {
        spec.size = Spec::Size::LongLong;
        ++p;
    }
    // This is 0 when the format ends inside a directive; formatWide handles that case.
    spec.conversion = *p;
    return spec;
}

} // namespace

std::u16string formatWide(const WCHAR* format, va_list args, FormatOptions options) {
    std::u16string out;
    // Works on a copy, leaving the caller's list where it was. A local va_list can also be passed
    // on by address, which a parameter cannot where va_list is an array type.
    va_list copy;
    va_copy(copy, args);
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        const Spec spec = parseSpec(p, &copy);
        switch (spec.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            formatInteger(&out, spec, &copy);
            break;
        case u'f':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            // With floating point off, just the letter is written and no argument is taken.
            if (options.floatingPoint)
                formatFloat(&out, spec, &copy);
            else
                out += spec.conversion;
            break;
        case u'p':
            formatPointer(&out, spec, &copy);
            break;
        case u's':
        case u'S':
            formatString(&out, spec, &copy);
            break;
        case u'c':
        case u'C':
            formatCharacter(&out, spec, &copy);
            break;
        // The pointer is still taken, so that the directives after it read their own arguments.
        case u'n':
            (void)va_arg(copy, void*);
            break; // never written to, as the runtime refuses %n
        case 0:
            // Steps back so that the loop's increment lands on the terminator and ends there, not
            // beyond it.
            --p;
            break;
        default:
            // Flags, width and precision are dropped here: "%5%" prints a single "%".
            out += spec.conversion;
            break; // "%%" and unknown letters print themselves
        }
    }
    va_end(copy);
    return out;
}

} // namespace wce::crt
