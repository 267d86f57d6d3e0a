/*
 * Cuts one unfolded content line into views of its name, parameters and value, and turns the name
 * into a PropertyName. splitContentLine moves a single index over the text, has nextParameter
 * check each parameter, and fills the ContentLine after the last check has passed. The lookups on
 * ContentLine then run nextParameter again over the stored parameter text, so splitting and lookup
 * follow one grammar. Nothing is copied: the views stay usable while the text given to
 * splitContentLine does.
 */
#include "store/property_line.h"

#include <array>
#include <cctype>

namespace pim {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct KnownName {
    std::string_view name;
    PropertyName property;
};

// propertyOf searches this table, so a new PropertyName needs a row here or its lines come out as
// Other. The count must match the rows: one too high would leave a row with an empty name.
constexpr std::array<KnownName, 14> kReadNames{{
    {"BEGIN", PropertyName::Begin},
    {"END", PropertyName::End},
    {"DTSTART", PropertyName::Dtstart},
    {"DTEND", PropertyName::Dtend},
    {"DURATION", PropertyName::Duration},
    {"SUMMARY", PropertyName::Summary},
    {"UID", PropertyName::Uid},
    {"RRULE", PropertyName::Rrule},
    {"RDATE", PropertyName::Rdate},
    {"EXDATE", PropertyName::Exdate},
    {"RECURRENCE-ID", PropertyName::RecurrenceId},
    {"SEQUENCE", PropertyName::Sequence},
    {"DTSTAMP", PropertyName::Dtstamp},
    {"LAST-MODIFIED", PropertyName::LastModified},
}};

// RFC 5545's (and RFC 7986's) properties whose value cannot be empty. TEXT
// properties (SUMMARY, DESCRIPTION, LOCATION, COMMENT, CATEGORIES, CONTACT,
// RESOURCES, RELATED-TO, UID) may be; names not listed are not checked.
constexpr std::array<std::string_view, 39> kNeedValue{
    "ACTION",
    "ATTACH",
    "ATTENDEE",
    "CALSCALE",
    "CLASS",
    "COLOR",
    "COMPLETED",
    "CONFERENCE",
    "CREATED",
    "DTEND",
    "DTSTAMP",
    "DTSTART",
    "DUE",
    "DURATION",
    "EXDATE",
    "EXRULE",
    "FREEBUSY",
    "GEO",
    "IMAGE",
    "LAST-MODIFIED",
    "METHOD",
    "ORGANIZER",
    "PERCENT-COMPLETE",
    "PRIORITY",
    "RDATE",
    "RECURRENCE-ID",
    "REPEAT",
    "REQUEST-STATUS",
    "RRULE",
    "SEQUENCE",
    "STATUS",
    "TRANSP",
    "TRIGGER",
    "TZID",
    "TZOFFSETFROM",
    "TZOFFSETTO",
    "TZURL",
    "URL",
    "VERSION",
};

// BEGIN and END are tested apart because the table above does not hold them. The comparison
// ignores case, so "dtstart" needs a value as "DTSTART" does.
bool needsValue(std::string_view name) {
    for (std::string_view known : kNeedValue)
        if (sameName(name, known)) return true;
    return sameName(name, "BEGIN") || sameName(name, "END");
}

PropertyName propertyOf(std::string_view name) {
    for (const KnownName& known : kReadNames)
        if (sameName(name, known.name)) return known.property;
    return PropertyName::Other;
}

// Steps over one parameter from at (just after its ';'); false with the
// reason when it is malformed. name and value are set to its parts.
bool nextParameter(std::string_view text, size_t& at, std::string_view* name, std::string_view* value,
                   std::string* problem) {
    const size_t start = at;
    while (at < text.size() && isNameChar(text[at]))
        ++at;
    *name = text.substr(start, at - start);
    // An empty name is refused too: in ";=X" the scan stops at once on the '='.
    if (name->empty() || at >= text.size() || text[at] != '=') {
        *problem = "a parameter without \"=\"";
        return false;
    }
    // Steps over the '=' first, so the value starts behind it. It may be empty: "X=:" yields an
    // empty value and leaves at on the ':'.
    const size_t valueStart = ++at;
    // Values separated by commas, each plain text or in double quotes.
    for (;;) {
        // Inside quotes ';', ':' and ',' are plain text, so the search goes straight to the
        // closing quote. In CN="a:b":c the first colon therefore does not end the parameters.
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos) {
                *problem = "a parameter value with an open quote";
                return false;
            }
            at = close + 1;
        } else {
            // An unquoted part ends at a separator or at the end of the text. A quote met here
            // stands in the middle of a part, as in a"b", and makes the parameter malformed.
            while (at < text.size() && text[at] != ';' && text[at] != ':' && text[at] != ',' &&
                   text[at] != '"')
                ++at;
            if (at < text.size() && text[at] == '"') {
                *problem = "a quote inside a parameter value";
                return false;
            }
        }
        // A comma means that another part of the same value follows. Anything else is left for the
        // caller to judge, with at resting on it.
        if (at < text.size() && text[at] == ',') {
            ++at;
            continue;
        }
        break;
    }
    *value = text.substr(valueStart, at - valueStart);
    return true;
}

} // namespace

bool sameName(std::string_view a, std::string_view b) {
    // Equal sizes let one index serve both texts in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// Walks the stored parameters from the front and stops at the first match. The result is a view
// into the same text as parameters.
std::optional<std::string_view> ContentLine::parameter(std::string_view wanted) const {
    size_t at = 0;
    std::string_view name, value;
    std::string problem;
    // splitContentLine stores the section with its leading ';', so each turn starts on a separator
    // and steps over it before nextParameter.
    while (at < parameters.size() && parameters[at] == ';') {
        ++at;
        if (!nextParameter(parameters, at, &name, &value, &problem)) break;
        if (sameName(name, wanted)) {
            // With two characters or more, front and back are different quotes. A value of just ""
            // becomes an empty view, which is still distinct from the nullopt of an absent
            // parameter.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

// A line without parameters passes with any list, since the loop does not run. A malformed
// parameter counts as one not listed.
bool ContentLine::onlyParameters(std::initializer_list<std::string_view> names) const {
    size_t at = 0;
    std::string_view name, value;
    std::string problem;
    while (at < parameters.size() && parameters[at] == ';') {
        ++at;
        if (!nextParameter(parameters, at, &name, &value, &problem)) return false;
        bool listed = false;
        for (std::string_view allowed : names)
            listed = listed || sameName(name, allowed);
        if (!listed) return false;
    }
    return true;
}

// Returns the problem, or empty text on success. On a failure *line keeps what it held before, so
// a caller must look at the result first.
std::string splitContentLine(std::string_view text, ContentLine* line) {
    size_t at = 0;
    while (at < text.size() && isNameChar(text[at]))
        ++at;
    if (at == 0) return "not a property name";
    // The name ended on some other character or at the end of the text. "SUMMARY" alone gives "no
    // colon", while "MY NAME:x" has a colon further on and gives "not a property name".
    if (at >= text.size() || (text[at] != ';' && text[at] != ':'))
        return text.find(':') == std::string_view::npos ? "no colon" : "not a property name";
    const std::string_view name = text.substr(0, at);
    const size_t parametersStart = at;
    while (at < text.size() && text[at] == ';') {
        ++at;
        std::string_view parameterName, parameterValue;
        std::string problem;
        if (!nextParameter(text, at, &parameterName, &parameterValue, &problem)) return problem;
    }
    if (at >= text.size() || text[at] != ':') return "no colon";
    // This is the first colon outside the parameters, so later ones belong to the value, as in
    // "URL:http:...".
    std::string_view value = text.substr(at + 1);
    while (!value.empty() && isBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isBlank(value.back()))
        value.remove_suffix(1);
    // Tested after the trimming, so a value of nothing but blanks counts as empty.
    if (value.empty() && needsValue(name)) return "empty value";
    line->name = name;
    // Takes in the first ';' but not the ':'. For "DTSTART;TZID=X:2024" the section starts at 7
    // and the colon is at 14, which gives ";TZID=X".
    line->parameters = text.substr(parametersStart, at - parametersStart);
    line->value = value;
    line->property = propertyOf(name);
    return {};
}

std::string lineLabel(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isNameChar(text[at]))
        ++at;
    // A run of name characters counts as a name if ';' or ':' follows. Otherwise it is just the
    // start of some text, which is quoted below.
    if (at > 0 && at < text.size() && (text[at] == ';' || text[at] == ':')) {
        std::string name(text.substr(0, at));
        for (char& c : name)
            c = asciiUpper(c);
        return name;
    }
    constexpr size_t kShown = 30;
    std::string shown(text.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return "the line \"" + shown + (text.size() > kShown ? "...\"" : "\"");
}

} // namespace pim
